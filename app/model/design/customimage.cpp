#include "model/design/customimage.h"

#include "app_host.h"
#include "model/design/waiting.h"

#include "platform/net/http_gateway.h"
#include "platform/net/image_cache.h"
#include "platform/state/registry.h"
#include "platform/tasks/on_worker.h"

#include <QDir>
#include <QStandardPaths>

platform::ImageCache& imageCache(AppHost& host) {
  platform::Registry& registry = host.registry();
  // Permanent even when first asked for while a page is built: it outlives every page.
  const platform::Registry::ScopeGuard permanent(registry, platform::kPermanentScope);
  return *registry.put<platform::ImageCache>([&host] {
    platform::ImageCacheOptions options;
    options.inactivityTimeoutMs = host.config().requestInactivityMs;
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString folder = base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("images"));
    return new platform::ImageCache(folder, host.gateway().manager(), options, &host);
  });
}

namespace {
const QString kPlaceholder = QStringLiteral(":/assets/img/l1.png");

// Decoded once: every picture of a long list falls back to it, and the copies share the pixels.
QImage& placeholderShelf() {
  static QImage picture;
  return picture;
}
}  // namespace

QImage placeholderPicture() {
  QImage& picture = placeholderShelf();
  if (picture.isNull()) picture = QImage(kPlaceholder);
  return picture;
}

QCoro::Task<> preparePlaceholderPicture() {
  if (!placeholderShelf().isNull()) co_return;
  QImage picture = co_await platform::onWorker(std::function<QImage()>([] { return QImage(kPlaceholder); }));
  // A card built meanwhile may have decoded it already.
  if (placeholderShelf().isNull()) placeholderShelf() = std::move(picture);
}

namespace {
platform::NetworkImageOptions fillOptions(std::optional<int> height, std::optional<int> width) {
  platform::NetworkImageOptions options;
  options.size = QSize(width.value_or(0), height.value_or(0));
  options.fit = platform::ImageFit::Fill;
  options.fallback = placeholderPicture();
  // The placeholder keeps its proportions within the same box.
  options.fallbackFit = platform::ImageFit::Contain;
  return options;
}
}  // namespace

CustomeImage::CustomeImage(AppHost& host, const QUrl& url, std::optional<int> height,
                           std::optional<int> width, QWidget* parent)
    : platform::NetworkImage(imageCache(host), url, fillOptions(height, width), new WaitingIndicator(),
                             parent) {}

CustomeImage::CustomeImage(AppHost& host, const QString& url, std::optional<int> height,
                           std::optional<int> width, QWidget* parent)
    : CustomeImage(host, QUrl(url), height, width, parent) {}
