#include "platform/widgets/network_image.h"

#include "platform/net/image_cache.h"
#include "platform/tasks/spawn.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>

namespace platform {

namespace {

int g_loadWhenDrawn = 0;  // the UI thread's: the scopes open now

// `picture` laid into a transparent canvas of `pixels` by `fit`, then cut to the inscribed oval.
QImage layInto(const QImage& picture, QSize pixels, ImageFit fit, bool oval) {
  QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  if (picture.isNull() || pixels.isEmpty()) return canvas;

  const QRectF box(QPointF(0, 0), QSizeF(pixels));
  QRectF source(QPointF(0, 0), QSizeF(picture.size()));
  QRectF target = box;
  switch (fit) {
    case ImageFit::Fill:
      break;
    case ImageFit::Cover: {
      // The largest part of the picture with the box's proportions, from its middle.
      const QSizeF part = box.size().scaled(source.size(), Qt::KeepAspectRatio);
      source =
          QRectF(QPointF((source.width() - part.width()) / 2, (source.height() - part.height()) / 2), part);
      break;
    }
    case ImageFit::Contain: {
      const QSizeF inside = source.size().scaled(box.size(), Qt::KeepAspectRatio);
      target =
          QRectF(QPointF((box.width() - inside.width()) / 2, (box.height() - inside.height()) / 2), inside);
      break;
    }
  }
  // Scaled beforehand: QImage::scaled averages when shrinking, where drawImage would only sample.
  const QRect whole = source.toAlignedRect();
  const QSize size(std::max(1, int(std::lround(target.width()))),
                   std::max(1, int(std::lround(target.height()))));
  const QImage part = whole == picture.rect() ? picture : picture.copy(whole);
  const QImage scaled =
      part.size() == size ? part : part.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

  QPainter painter(&canvas);
  painter.drawImage(QPointF(std::round(target.left()), std::round(target.top())), scaled);
  if (oval) {
    // An antialiased mask kept by DestinationIn: everything outside the oval becomes transparent.
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter maskPainter(&mask);
    maskPainter.setRenderHint(QPainter::Antialiasing);
    maskPainter.setPen(Qt::NoPen);
    maskPainter.setBrush(Qt::black);
    maskPainter.drawEllipse(box);
    maskPainter.end();
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, mask);
  }
  painter.end();
  return canvas;
}

}  // namespace

NetworkImage::NetworkImage(ImageCache& cache, QUrl url, NetworkImageOptions options, QWidget* loading,
                           QWidget* parent)
    : QWidget(parent), m_url(std::move(url)), m_options(std::move(options)), m_loading(loading) {
  setObjectName(QStringLiteral("networkImage"));
  const QSize box = m_options.size;
  if (box.width() > 0) setFixedWidth(box.width());
  if (box.height() > 0) setFixedHeight(box.height());

  // Decoded for the pixels the box has on this screen, no more.
  const qreal ratio = devicePixelRatioF();
  const QSize decodeSize(box.width() > 0 ? int(std::ceil(box.width() * ratio)) : 0,
                         box.height() > 0 ? int(std::ceil(box.height() * ratio)) : 0);
  if (std::optional<QImage> hit = cache.inMemory(m_url, decodeSize)) {
    settle(State::Ready, *hit, QString());
    return;
  }
  if (m_loading) {
    m_loading->setParent(this);
    placeLoading();
    m_loading->show();
  }
  m_cache = &cache;
  m_decodeSize = decodeSize;
  // Inside a list's card, fetched once it is first drawn: a card built in the margin around what
  // shows, or scrolled past unseen, costs no download and no decode.
  if (g_loadWhenDrawn == 0) startLoad();
}

LoadWhenDrawn::LoadWhenDrawn() { ++g_loadWhenDrawn; }

LoadWhenDrawn::~LoadWhenDrawn() { --g_loadWhenDrawn; }

void NetworkImage::startLoad() {
  if (m_started || m_state != State::Loading) return;
  m_started = true;
  spawn("a picture's load", run(QPointer<NetworkImage>(this), m_cache, m_url, m_decodeSize));
}

NetworkImage::~NetworkImage() = default;

// Owns nothing but its arguments: the view may be gone when the load ends, and then nothing of it
// is touched.
QCoro::Task<> NetworkImage::run(QPointer<NetworkImage> self, QPointer<ImageCache> cache, QUrl url,
                                QSize decodeSize) {
  QImage picture;
  QString error;
  try {
    if (!cache) throw ImageCacheError(QStringLiteral("no picture cache"));
    picture = co_await cache->load(url, decodeSize);
  } catch (const std::exception& failure) {
    error = QString::fromUtf8(failure.what());
  } catch (...) {
    error = QStringLiteral("unexpected failure");
  }
  if (!self) co_return;
  if (!picture.isNull())
    self->settle(State::Ready, picture, QString());
  else
    self->settle(State::Failed, self->m_options.fallback,
                 error.isEmpty() ? QStringLiteral("no picture") : error);
}

void NetworkImage::settle(State state, QImage picture, QString error) {
  m_state = state;
  m_picture = std::move(picture);
  m_error = std::move(error);
  m_rendered = QPixmap();
  delete m_loading.data();
  updateGeometry();
  update();
  emit stateChanged(state);
}

QSize NetworkImage::sizeHint() const {
  const QSize box = m_options.size;
  if (box.width() > 0 && box.height() > 0) return box;
  QSize natural = m_picture.isNull() ? QSize() : m_picture.size();
  if (natural.isEmpty()) natural = m_loading ? m_loading->sizeHint() : QSize(50, 50);
  if (natural.isEmpty()) natural = QSize(50, 50);
  if (box.width() > 0)
    return {box.width(),
            std::max(1, int(std::lround(double(natural.height()) * box.width() / natural.width())))};
  if (box.height() > 0)
    return {std::max(1, int(std::lround(double(natural.width()) * box.height() / natural.height()))),
            box.height()};
  return natural;
}

void NetworkImage::placeLoading() {
  if (!m_loading) return;
  QSize size = m_loading->sizeHint();
  if (!size.isValid()) size = m_loading->size();
  m_loading->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void NetworkImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_rendered = QPixmap();
  placeLoading();
}

void NetworkImage::paintEvent(QPaintEvent*) {
  if (m_state == State::Loading) startLoad();
  if (m_picture.isNull() || m_state == State::Loading) return;
  const qreal ratio = devicePixelRatioF();
  const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
  if (m_rendered.isNull() || m_rendered.size() != pixels) {
    const bool failed = m_state == State::Failed;
    const ImageFit fit = failed ? m_options.fallbackFit : m_options.fit;
    // The fallback is the same for every picture that failed: laid out once per size and shape.
    const QString key = failed ? QStringLiteral("velmora-fallback:%1:%2x%3:%4:%5")
                                     .arg(m_picture.cacheKey())
                                     .arg(pixels.width())
                                     .arg(pixels.height())
                                     .arg(int(fit))
                                     .arg(int(m_options.oval))
                               : QString();
    if (!failed || !QPixmapCache::find(key, &m_rendered)) {
      m_rendered = QPixmap::fromImage(layInto(m_picture, pixels, fit, m_options.oval));
      m_rendered.setDevicePixelRatio(ratio);
      if (failed) QPixmapCache::insert(key, m_rendered);
    }
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, m_rendered);
}

}  // namespace platform
