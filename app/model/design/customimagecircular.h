#pragma once

#include "platform/widgets/network_image.h"

#include <QString>
#include <QUrl>

class AppHost;

// A picture from the backend in the oval inscribed in `height` x `width` (a circle when they are
// equal), scaled to cover it without distortion. A small waiting indicator (28) while it loads; the
// placeholder picture in the same oval when it cannot be loaded.
class CustomeImageCircular : public platform::NetworkImage {
  Q_OBJECT
 public:
  CustomeImageCircular(AppHost& host, const QUrl& url, int height, int width, QWidget* parent = nullptr);
  CustomeImageCircular(AppHost& host, const QString& url, int height, int width, QWidget* parent = nullptr);
};
