#pragma once

#include <QString>

class QLabel;
struct ShownPicture;

// A picture of the application's own, `height` high and centred, sharp on a high-density screen.
QLabel* authPicture(const QString& resource, int height, const QString& objectName);
// That picture as the shelf of shown pictures keeps it (see prepareShownPictures).
ShownPicture authPictureShown(const QString& resource, int height);
