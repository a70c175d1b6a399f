#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPixmap>
#include <QString>

// Pictures of the application's own (the sign-in header, the home bar's logo, the no-data picture,
// the pictures heading a form) decoded once at the height they are shown at, and kept to the end.
// Decoding and scaling a picture costs several milliseconds (13 ms for a picture of 600 by 500):
// `prepareShownPictures` does it on a worker ahead of the pages that show it (while the splash
// shows, or when the page that leads to them is built), so that building the page only takes what
// is ready.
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
