/*
 * Sets up a network picture cropped to an oval and leaves the loading to platform::NetworkImage;
 * the text constructor forwards to the QUrl one, so both share the same options.
 */
#include "model/design/customimagecircular.h"

#include "model/design/customimage.h"
#include "model/design/waiting.h"

namespace {
platform::NetworkImageOptions ovalOptions(int height, int width) {
  platform::NetworkImageOptions options;
  // QSize takes the width first, the reverse of this function's parameters: height 40 and width 60
  // give QSize(60, 40).
  options.size = QSize(width, height);
  options.fit = platform::ImageFit::Cover;
  options.oval = true;
  options.fallback = placeholderPicture();
  options.fallbackFit = platform::ImageFit::Cover;
  return options;
}
}  // namespace

CustomeImageCircular::CustomeImageCircular(AppHost& host, const QUrl& url, int height, int width,
                                           QWidget* parent)
    : platform::NetworkImage(imageCache(host), url, ovalOptions(height, width), new WaitingIndicator(28),
                             parent) {}

CustomeImageCircular::CustomeImageCircular(AppHost& host, const QString& url, int height, int width,
                                           QWidget* parent)
    : CustomeImageCircular(host, QUrl(url), height, width, parent) {}
