#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPixmap>
#include <QString>

// Pictures of the first pages (the sign-in header, the home bar's logo) decoded once at the height
// they are shown at, and kept to the end. Decoding and scaling a picture costs a few milliseconds:
// `prepareShownPictures` does it on a worker while the splash shows, so that building the page only
// takes what is ready.
struct ShownPicture {
  QString source;  // a resource path
  int height = 0;  // in device pixels
};

// The picture at that height: from the shelf, or decoded and scaled now (on the UI thread) and
// shelved. A null pixmap when the source cannot be read.
QPixmap shownPicture(const QString& source, int height);

// Decodes and scales the pictures not yet shelved on a worker, then shelves them.
QCoro::Task<> prepareShownPictures(QList<ShownPicture> pictures);

// Decodes and scales one picture (any thread): what the shelf holds for it.
QImage decodeShownPicture(const QString& source, int height);
