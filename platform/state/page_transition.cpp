#include "platform/state/page_transition.h"

#include "platform/tasks/on_worker.h"
#include "platform/tasks/spawn.h"
#include "platform/tasks/step_trace.h"

#include <QEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>
#include <utility>

namespace platform {

namespace {
const char* const kPageIncomplete = "velmoraPageIncomplete";
constexpr int kFrameMs = 16;

// The picture is taken in bands of this height, one per turn: drawing a page for the first time
// costs in proportion to its area (fills, text, borders), about 5 ms for a full form at the first
// window's size, and as much again on a loaded machine.
constexpr int kBandHeight = 400;

// The memory of the last picture, kept for the next one. A picture's buffer is megabytes (2.4 MB at
// the first window's size), and fresh memory costs a page fault the first time each of its pages
// is written: hundreds of them for one picture, which took 10-30 ms of the first band's turn (more
// than drawing the page), and as many again in each turn that drew a band. A buffer written before
// costs nothing of the kind. Only the UI thread takes pictures.
QImage& sparePicture() {
  static QImage spare;
  return spare;
}

// A picture of `size` device pixels at `ratio`: the spare one when it fits, else a new one.
QImage takePicture(const QSize& size, qreal ratio) {
  QImage image = std::exchange(sparePicture(), QImage());
  if (image.size() != size || image.format() != QImage::Format_RGB32 || image.isNull()) {
    // Without an alpha channel: drawn at a frame's opacity it blends about twice as fast as a
    // picture with one.
    image = QImage(size, QImage::Format_RGB32);
  }
  image.setDevicePixelRatio(ratio);
  return image;
}

// Keeps a picture no longer shown for the next transition (the latest one: the window's size).
void giveBackPicture(QImage&& image) {
  if (!image.isNull() && image.isDetached()) sparePicture() = std::move(image);
}

QCoro::Task<> makeSparePicture(QSize size) {
  // Written once on the worker: the pages of its memory are faulted in there.
  std::function<QImage()> make = [size] {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
  };
  QImage image = co_await onWorker(std::move(make));
  // A transition may have made one meanwhile.
  if (sparePicture().isNull()) sparePicture() = std::move(image);
}
}  // namespace

void preparePagePictures(const QSize& deviceSize) {
  if (deviceSize.isEmpty() || !sparePicture().isNull()) return;
  spawn("making the memory of the pages' pictures", makeSparePicture(deviceSize));
}

void setPageComplete(QWidget* page, bool complete) {
  if (page && isPageComplete(page) != complete) page->setProperty(kPageIncomplete, !complete);
}

bool isPageComplete(const QWidget* page) { return !page || !page->property(kPageIncomplete).toBool(); }

PageTransition::PageTransition(QWidget* page, Transition transition, int durationMs, QWidget* navigator)
    : QWidget(navigator), m_page(page) {
  setObjectName(QStringLiteral("pageTransition"));
  // Out of the navigator's area: still shown, so it keeps its focus and layout, but never painted.
  page->move(navigator->width(), 0);

  const QRect area = navigator->rect();
  if (transition == Transition::HorizontalSlide) {
    // The picture covers all of this widget: a move shifts what is drawn already and paints only
    // the strip that comes in, over nothing painted behind.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(area.translated(area.width(), 0));
    m_animation = new QPropertyAnimation(this, "pos", this);
    m_animation->setStartValue(QPoint(area.width(), 0));
    m_animation->setEndValue(QPoint(0, 0));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
  } else {
    setGeometry(area);
    m_opacity = 0.0;
    m_animation = new QPropertyAnimation(this, "opacity", this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
  }
  m_animation->setDuration(durationMs);
  page->installEventFilter(this);
  connect(m_animation, &QPropertyAnimation::finished, this, &PageTransition::finish);
  show();
  // The picture is taken two turns after the page's build, in a turn of its own. The next turn runs
  // what the build and the page's show posted: layouts, contents filled in, and the deletion of
  // the page it replaced with that page's controllers (several ms each, like the picture), so the
  // picture has the page as it shows and neither step shares a turn with the other. Until then
  // the transition stands at its start, where nothing of the page shows yet (a fade at 0, a slide
  // beyond the right edge).
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Queued from a posted call: it runs on the pass after this one.
        if (!m_done) QMetaObject::invokeMethod(this, &PageTransition::start, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void PageTransition::start() {
  if (m_done) return;
  if (!m_page) {
    finish();
    return;
  }
  if (!isPageComplete(m_page) || m_pageCompletedThisTurn) {
    // Until the page has all it shows: the picture is taken on the turn after it completes, once
    // what its completion posted (layouts, shows) has run.
    m_waitingForPage = true;
    return;
  }
  if (drawNextBand()) {
    m_pictureDone = true;
    m_animation->start();
    // One frame in: the first frame that shows the page is the next paint, not the paint after the
    // animation timer's next tick (a frame later), when the picture would still stand at its start.
    m_animation->setCurrentTime(qMin(kFrameMs, m_animation->duration()));
  } else {
    QMetaObject::invokeMethod(this, &PageTransition::start, Qt::QueuedConnection);
  }
}

bool PageTransition::drawNextBand() {
  const StepTrace step("take the page's picture", m_page->property("velmoraRoute").toString());
  const QSize size = m_page->size();
  if (m_image.isNull()) {
    // The page draws its own background into it, over whatever the buffer held.
    const qreal ratio = m_page->devicePixelRatioF();
    m_image = takePicture(size * ratio, ratio);
    m_bandTop = 0;
  }
  const QRect band(0, m_bandTop, size.width(), std::min(kBandHeight, size.height() - m_bandTop));
  m_page->render(&m_image, band.topLeft(), QRegion(band),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren);
  m_bandTop = band.bottom() + 1;
  return m_bandTop >= size.height();
}

PageTransition::~PageTransition() {
  if (!m_done && m_page) m_page->move(0, 0);
  giveBackPicture(std::move(m_image));
}

void PageTransition::setOpacity(qreal opacity) {
  if (qFuzzyCompare(opacity, m_opacity)) return;
  m_opacity = opacity;
  update();
}

void PageTransition::finish() {
  if (m_done) return;
  m_done = true;
  m_animation->stop();
  hide();
  deleteLater();
  m_pictureDone = false;
  giveBackPicture(std::move(m_image));
  if (!m_page) return;
  m_page->move(0, 0);
  emit finished(m_page);
}

bool PageTransition::drawsPage() const {
  return !m_done && m_pictureDone && m_opacity > 0 && parentWidget() && x() < parentWidget()->width();
}

bool PageTransition::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_page && event->type() == QEvent::DynamicPropertyChange &&
      static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kPageIncomplete &&
      isPageComplete(m_page)) {
    m_pageCompletedThisTurn = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          m_pageCompletedThisTurn = false;
          if (!m_waitingForPage) return;
          m_waitingForPage = false;
          start();
        },
        Qt::QueuedConnection);
  }
  return QWidget::eventFilter(watched, event);
}

void PageTransition::paintEvent(QPaintEvent*) {
  if (!drawsPage()) return;
  QPainter painter(this);
  painter.setOpacity(m_opacity);
  painter.drawImage(0, 0, m_image);
}

}  // namespace platform
