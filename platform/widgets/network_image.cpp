#include "platform/widgets/network_image.h"

#include "platform/net/image_cache.h"
#include "platform/tasks/spawn.h"

#include <QCache>
#include <QCoreApplication>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <deque>

namespace platform {

namespace {

int g_loadWhenDrawn = 0;  // the UI thread's: the scopes open now

// The fallback laid out per size and shape, for the whole program (the UI thread's): every view
// whose picture failed draws one of the same few, and a list's cards are built again and again.
QCache<QString, QImage>& laidFallbacks() {
  static QCache<QString, QImage> laid(16 * 1024);  // cost in KiB
  return laid;
}

QImage laidFallback(const QImage& fallback, const PictureLayout& layout) {
  const QString key = QStringLiteral("%1@%2x%3@%4:%5:%6")
                          .arg(fallback.cacheKey())
                          .arg(layout.pixels.width())
                          .arg(layout.pixels.height())
                          .arg(layout.ratio)
                          .arg(int(layout.fit))
                          .arg(int(layout.oval));
  if (const QImage* hit = laidFallbacks().object(key)) return *hit;
  QImage laid = layPicture(fallback, layout);
  if (!laid.isNull())
    laidFallbacks().insert(key, new QImage(laid), int(std::max<qint64>(1, laid.sizeInBytes() / 1024)));
  return laid;
}

// The loads that first paints asked for, started one a turn after the paint: a page step of a list
// paints a page of new pictures at once, and starting a download costs about a millisecond.
class LoadStarter : public QObject {
 public:
  static void add(NetworkImage* view) {
    static QPointer<LoadStarter> starter;
    if (!starter) starter = new LoadStarter(QCoreApplication::instance());
    starter->m_waiting.emplace_back(view);
    if (!starter->m_timer.isActive()) starter->m_timer.start();
  }

 private:
  explicit LoadStarter(QObject* parent) : QObject(parent) {
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &LoadStarter::startNext);
  }
  void startNext() {
    while (!m_waiting.empty()) {
      const QPointer<NetworkImage> view = m_waiting.front();
      m_waiting.pop_front();
      if (!view) continue;  // scrolled away and gone meanwhile
      view->startLoad();
      break;
    }
    if (m_waiting.empty()) m_timer.stop();
  }
  std::deque<QPointer<NetworkImage>> m_waiting;
  QTimer m_timer;
};

bool fits(const QImage& image, const PictureLayout& layout) {
  return !image.isNull() && image.size() == layout.pixels && image.devicePixelRatio() == layout.ratio;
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
  m_cache = &cache;
  m_decodeSize = decodeSize;
  if (std::optional<QImage> hit = cache.inMemory(m_url, decodeSize)) {
    settle(State::Ready, *hit, QString());
    return;
  }
  if (m_loading) {
    m_loading->setParent(this);
    placeLoading();
    m_loading->show();
  }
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
  if (picture.isNull()) {
    self->settle(State::Failed, self->m_options.fallback,
                 error.isEmpty() ? QStringLiteral("no picture") : error);
    co_return;
  }
  // A view whose box is known (on screen, or fixed on both sides) keeps its loading widget until the
  // picture is laid out for the box too, so that its first paint after the load draws the picture.
  QImage rendered;
  const PictureLayout layout = self->currentLayout();
  const QSize box = self->m_options.size;
  const bool boxKnown = self->isVisible() || (box.width() > 0 && box.height() > 0);
  if (cache && boxKnown && !layout.pixels.isEmpty()) {
    try {
      rendered = co_await cache->shown(url, picture, layout);
    } catch (const std::exception&) {
      // Laid out again at the first paint.
    }
    if (!self) co_return;
  }
  self->settle(State::Ready, picture, QString(), rendered);
}

QCoro::Task<> NetworkImage::layOut(QPointer<NetworkImage> self, QPointer<ImageCache> cache, QUrl url,
                                   QImage picture, PictureLayout layout) {
  QImage laid;
  try {
    if (cache) laid = co_await cache->shown(url, picture, layout);
  } catch (const std::exception&) {
    // Nothing to draw for this size; the next size asks again.
  }
  if (!self) co_return;
  if (self->m_rendering == layout) self->m_rendering = PictureLayout{};
  if (laid.isNull() || self->m_picture.cacheKey() != picture.cacheKey()) co_return;
  // A size the view has left since still beats a stretched older one, never one that fits.
  const PictureLayout now = self->currentLayout();
  if (fits(self->m_rendered, now) && !fits(laid, now)) co_return;
  self->m_rendered = laid;
  self->update();
}

void NetworkImage::settle(State state, QImage picture, QString error, QImage rendered) {
  m_state = state;
  m_picture = std::move(picture);
  m_error = std::move(error);
  m_rendered = std::move(rendered);
  m_rendering = PictureLayout{};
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

PictureLayout NetworkImage::currentLayout() const {
  const qreal ratio = devicePixelRatioF();
  const bool failed = m_state == State::Failed;
  return {QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))), ratio,
          failed ? m_options.fallbackFit : m_options.fit, m_options.oval};
}

bool NetworkImage::takeRendered(const PictureLayout& layout, bool start) {
  if (fits(m_rendered, layout)) return true;
  if (m_state == State::Loading || m_picture.isNull() || layout.pixels.isEmpty()) return false;
  if (m_state == State::Failed) {
    m_rendered = laidFallback(m_picture, layout);
    return fits(m_rendered, layout);
  }
  if (m_cache) {
    if (std::optional<QImage> hit = m_cache->shownInMemory(m_url, layout)) {
      m_rendered = std::move(*hit);
      return true;
    }
  }
  if (start && m_cache && !(m_rendering == layout)) {
    m_rendering = layout;
    spawn("a picture's layout", layOut(QPointer<NetworkImage>(this), m_cache, m_url, m_picture, layout));
  }
  return false;
}

void NetworkImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // What the cache holds for the new size is taken now; anything else waits for a paint, as a card
  // built beside the view and never shown costs nothing.
  takeRendered(currentLayout(), false);
  placeLoading();
}

void NetworkImage::paintEvent(QPaintEvent*) {
  if (m_state == State::Loading) {
    if (!m_started && !m_loadAsked) {
      m_loadAsked = true;
      LoadStarter::add(this);
    }
    return;
  }
  const PictureLayout layout = currentLayout();
  const bool ready = takeRendered(layout, true);
  if (m_rendered.isNull()) return;
  QPainter painter(this);
  if (ready)
    painter.drawImage(QPointF(0, 0), m_rendered);
  else
    painter.drawImage(QRectF(rect()), m_rendered);  // the last size's, until this one's is laid out
}

}  // namespace platform
