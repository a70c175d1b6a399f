#pragma once

#include <QString>

class QLabel;

// A picture of the application's own, `height` high and centred, sharp on a high-density screen.
QLabel* authPicture(const QString& resource, int height, const QString& objectName);
