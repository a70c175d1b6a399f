#pragma once

#include "platform/widgets/network_image.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

class AppHost;

namespace platform {
class ImageCache;
}

// The application's one picture cache, in the cache folder's "images", over the gateway's network
// manager. Built on first use for the whole run (whatever page is being built at that moment) and
// registered in the host's registry, where a test may put its own first.
platform::ImageCache& imageCache(AppHost& host);

// The placeholder picture shown when a picture cannot be loaded.
QImage placeholderPicture();
// Decodes the placeholder picture on a worker, ahead of the first card that falls back to it.
QCoro::Task<> preparePlaceholderPicture();

// A picture from the backend, stretched to fill `height` x `width` (each side only when given; a
// side not given follows the picture's proportions). A waiting indicator (50) while it loads; the
// placeholder picture at the same size when it cannot be loaded.
class CustomeImage : public platform::NetworkImage {
  Q_OBJECT
 public:
  CustomeImage(AppHost& host, const QUrl& url, std::optional<int> height = std::nullopt,
               std::optional<int> width = std::nullopt, QWidget* parent = nullptr);
  CustomeImage(AppHost& host, const QString& url, std::optional<int> height = std::nullopt,
               std::optional<int> width = std::nullopt, QWidget* parent = nullptr);
};
