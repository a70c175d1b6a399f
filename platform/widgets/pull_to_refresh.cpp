#include "platform/widgets/pull_to_refresh.h"

#include "platform/state/overlay.h"
#include "platform/tasks/spawn.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <QtMath>

Q_LOGGING_CATEGORY(lcPullToRefresh, "velmora.pulltorefresh")

namespace platform {

namespace {
constexpr int kSlop = 8;             // a press moves this far before it counts as a drag
constexpr int kIndicator = 44;       // the spinner's box, its shadow included
constexpr int kRestingTop = 16;      // where the spinner rests while the refresh runs
constexpr qreal kWheelFactor = 1.5;  // scrolling past the top goes further than a drag
constexpr int kOverscrollIdleMs = 250;

bool isTextOrSlider(QWidget* widget, const QWidget* stop) {
  for (QWidget* w = widget; w && w != stop; w = w->parentWidget()) {
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
        qobject_cast<QAbstractSlider*>(w) || qobject_cast<QAbstractSpinBox*>(w))
      return true;
  }
  return false;
}
}  // namespace

// The round spinner: an arc that grows with the pull, then turns while the refresh runs.
class RefreshIndicator : public QWidget {
 public:
  explicit RefreshIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pullToRefreshIndicator"));
    setFixedSize(kIndicator, kIndicator);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(1.0);
    m_spin.setDuration(1300);
    m_spin.setLoopCount(-1);
    connect(&m_spin, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    hide();
  }

  QColor arc = QColor(0xF1, 0xCC, 0xB3);
  QColor disc = Qt::white;
  qreal stroke = 2.5;

  void setProgress(qreal progress) {
    m_progress = qBound(0.0, progress, 1.0);
    update();
  }
  qreal progress() const { return m_progress; }
  void setSpinning(bool spinning) {
    m_spinning = spinning;
    if (spinning && isVisible())
      m_spin.start();
    else if (!spinning)
      m_spin.stop();
    update();
  }
  bool isSpinning() const { return m_spinning; }

 protected:
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (m_spinning) m_spin.start();
  }
  void hideEvent(QHideEvent* event) override {
    QWidget::hideEvent(event);
    m_spin.stop();
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(4, 3, -4, -5);
    // A soft shadow under the disc.
    for (int i = 3; i >= 1; --i) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(0, 0, 0, 18));
      painter.drawEllipse(box.translated(0, 1).adjusted(-i * 0.7, -i * 0.4, i * 0.7, i * 0.9));
    }
    painter.setBrush(disc);
    painter.drawEllipse(box);
    const QRectF ring = box.adjusted(9, 9, -9, -9);
    QPen pen(arc, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (m_spinning) {
      const qreal t = m_spin.currentValue().toReal();
      const qreal span = 60 + 210 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
      painter.drawArc(ring, int((90 - t * 720) * 16), int(-span * 16));
    } else {
      QColor faded = arc;
      faded.setAlphaF(m_progress >= 1.0 ? 1.0 : 0.45 + 0.4 * m_progress);
      pen.setColor(faded);
      painter.setPen(pen);
      painter.drawArc(ring, 90 * 16, int(-300 * m_progress * 16));
    }
  }

 private:
  QVariantAnimation m_spin;
  qreal m_progress = 0;
  bool m_spinning = false;
};

PullToRefresh::PullToRefresh(Action onRefresh, QWidget* parent)
    : QWidget(parent), m_action(std::move(onRefresh)), m_scroll(new QScrollArea), m_indicator(nullptr) {
  setObjectName(QStringLiteral("pullToRefresh"));
  m_scroll->setObjectName(QStringLiteral("pullToRefreshScroll"));
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to the page's controls, which it scrolls into view
  m_scroll->setWidgetResizable(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_scroll);
  m_indicator = new RefreshIndicator(this);

  // The page's mouse events are watched on their way to whichever widget is under the pointer, so
  // a drag that starts on a tile pulls as well as one that starts on the background.
  qApp->installEventFilter(this);

  auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  f5->setObjectName(QStringLiteral("pullToRefreshShortcut"));
  f5->setContext(Qt::WindowShortcut);
  connect(f5, &QShortcut::activated, this, [this] {
    // A dialog or an open list over the page takes the page's keys: refreshing would rebuild the
    // page and take the dialog (and what was typed in it) away.
    if (!isOverlaid(this)) refresh();
  });

  m_overscrollIdle.setParent(this);
  m_overscrollIdle.setObjectName(QStringLiteral("pullToRefreshWheelRest"));
  m_overscrollIdle.setSingleShot(true);
  m_overscrollIdle.setInterval(kOverscrollIdleMs);
  connect(&m_overscrollIdle, &QTimer::timeout, this, [this] {
    // The wheel has rested: the next turn is a new one.
    m_overscroll = 0;
    m_wheelTurnSpent = false;
    endPull();
  });
}

void PullToRefresh::setContent(QWidget* content) {
  if (QWidget* old = m_scroll->takeWidget()) old->deleteLater();
  if (content) m_scroll->setWidget(content);
  m_indicator->raise();
}

QWidget* PullToRefresh::content() const { return m_scroll->widget(); }

QWidget* PullToRefresh::indicator() const { return m_indicator; }

void PullToRefresh::setIndicatorColors(const QColor& arc, const QColor& disc) {
  m_indicator->arc = arc;
  m_indicator->disc = disc;
  m_indicator->update();
}

void PullToRefresh::setStrokeWidth(qreal width) {
  m_indicator->stroke = width;
  m_indicator->update();
}

qreal PullToRefresh::strokeWidth() const { return m_indicator->stroke; }

bool PullToRefresh::refresh() {
  if (m_refreshing || !m_action) return false;
  m_refreshing = true;
  m_pulling = false;
  m_overscroll = 0;
  m_overscrollIdle.stop();
  m_indicator->setSpinning(true);
  m_indicator->show();
  place();
  emit refreshStarted();
  spawn("a refresh", run(QPointer<PullToRefresh>(this), m_action));
  return true;
}

// Started without being awaited: every failure of the action ends here.
QCoro::Task<> PullToRefresh::run(QPointer<PullToRefresh> self, Action action) {
  try {
    QCoro::Task<> task = action();
    co_await std::move(task);
  } catch (const std::exception& error) {
    qCWarning(lcPullToRefresh) << "the refresh failed:" << error.what();
  } catch (...) {
    qCWarning(lcPullToRefresh) << "the refresh failed";
  }
  if (!self) co_return;
  self->finish();
}

void PullToRefresh::finish() {
  m_refreshing = false;
  m_indicator->setSpinning(false);
  m_indicator->hide();
  emit refreshFinished();
}

void PullToRefresh::setScrollingList(QAbstractScrollArea* list) { m_list = list; }

QAbstractScrollArea* PullToRefresh::scrolled() const {
  if (m_list) return m_list;
  return m_scroll;
}

bool PullToRefresh::atTop() const {
  const QScrollBar* bar = scrolled()->verticalScrollBar();
  return bar->value() <= bar->minimum();
}

bool PullToRefresh::scrolls() const {
  const QScrollBar* bar = scrolled()->verticalScrollBar();
  return bar->maximum() > bar->minimum();
}

bool PullToRefresh::isOurs(QObject* watched) const {
  if (!watched->isWidgetType() || !isVisible()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  const QWidget* viewport = m_scroll->viewport();
  return widget == viewport || viewport->isAncestorOf(widget);
}

bool PullToRefresh::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
      if (m_cancelling || !isOurs(watched)) return false;
      return mouseEvent(watched, event);
    case QEvent::Wheel:
      // Seen once, when it reaches the viewport that scrolls: the widgets under the pointer did not
      // want it.
      if (watched != scrolled()->viewport() || !isVisible()) return false;
      return wheelEvent(event);
    default:
      return false;
  }
}

bool PullToRefresh::mouseEvent(QObject* watched, QEvent* event) {
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint global = mouse->globalPosition().toPoint();
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      // The same press comes by again as it travels up to the parents: the first sight counts.
      if (m_pressed || mouse->button() != Qt::LeftButton) return false;
      m_pressed = true;
      m_pulling = false;
      m_pressAt = global;
      m_pressTarget = static_cast<QWidget*>(watched);
      m_eligible = !m_refreshing && !isTextOrSlider(m_pressTarget, m_scroll->viewport()) && !isOverlaid(this);
      return false;
    }
    case QEvent::MouseMove: {
      if (!m_pressed || !m_eligible || !(mouse->buttons() & Qt::LeftButton)) return false;
      const QPoint delta = global - m_pressAt;
      if (!m_pulling) {
        if (delta.y() < -kSlop || qAbs(delta.x()) > qMax(kSlop, delta.y())) {
          m_eligible = false;  // a drag sideways or up is not a pull
          return false;
        }
        if (delta.y() <= kSlop) return false;
        if (!atTop() || m_refreshing) {
          m_eligible = false;
          return false;
        }
        m_pulling = true;
        cancelPressOnTarget();
      }
      showPull((delta.y() - kSlop) / qreal(m_trigger));
      return true;
    }
    case QEvent::MouseButtonRelease: {
      if (mouse->button() != Qt::LeftButton) return false;
      const bool pulled = m_pulling;
      const int distance = global.y() - m_pressAt.y() - kSlop;
      m_pressed = false;
      m_pulling = false;
      m_eligible = false;
      m_pressTarget.clear();
      if (!pulled) return false;
      if (distance >= m_trigger && refresh()) return true;
      endPull();
      return true;
    }
    default:
      return false;
  }
}

bool PullToRefresh::wheelEvent(QEvent* event) {
  auto* wheel = static_cast<QWheelEvent*>(event);
  if (m_refreshing || m_pulling) return false;
  if (wheel->phase() == Qt::ScrollEnd) {
    // The fingers left the touchpad before the page went far enough.
    m_overscroll = 0;
    m_overscrollIdle.stop();
    endPull();
    return false;
  }
  if (wheel->phase() == Qt::ScrollBegin) m_wheelTurnSpent = false;  // the fingers came down: a new turn
  // A wheel gives 120 per notch; a touchpad gives pixels.
  const qreal step = !wheel->pixelDelta().isNull() ? wheel->pixelDelta().y() : wheel->angleDelta().y() / 3.0;
  if (step == 0) return false;
  // Every event of the turn keeps it going; it has rested once the timer fires.
  m_overscrollIdle.start();
  // Only a page that scrolls, and that was at its top before this turn began, is pulled by the
  // wheel: a casual turn over a page that cannot scroll, or a turn that just brought the page up to
  // its top, refreshes nothing.
  if (!scrolls() || step < 0 || !atTop()) {
    if (scrolls()) m_wheelTurnSpent = true;  // the turn moves the page
    if (m_overscroll > 0) {
      m_overscroll = 0;
      endPull();
    }
    return false;
  }
  if (m_wheelTurnSpent || wheel->phase() == Qt::ScrollMomentum || isOverlaid(this)) return false;
  const qreal limit = m_trigger * kWheelFactor;
  m_overscroll += step;
  if (m_overscroll >= limit) {
    // One turn, one refresh, however long the wheel goes on turning.
    m_wheelTurnSpent = true;
    refresh();
    return true;
  }
  showPull(m_overscroll / limit);
  return true;
}

void PullToRefresh::cancelPressOnTarget() {
  QPointer<QWidget> target = m_pressTarget;
  if (!target) return;
  // A release far outside the widget: a button lets go without clicking, a card without a tap.
  const QPointF outside(-100000, -100000);
  QMouseEvent release(QEvent::MouseButtonRelease, outside, target->mapToGlobal(outside), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  m_cancelling = true;
  QCoreApplication::sendEvent(target, &release);
  m_cancelling = false;
}

void PullToRefresh::showPull(qreal progress) {
  if (m_refreshing) return;
  m_indicator->setSpinning(false);
  m_indicator->setProgress(progress);
  m_indicator->show();
  place();
}

void PullToRefresh::endPull() {
  if (m_refreshing) return;
  m_indicator->setProgress(0);
  m_indicator->hide();
}

void PullToRefresh::place() {
  const int x = (width() - kIndicator) / 2;
  const int y =
      m_refreshing ? kRestingTop : qRound(-kIndicator + (kIndicator + kRestingTop) * m_indicator->progress());
  m_indicator->move(x, y);
  m_indicator->raise();
}

void PullToRefresh::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void PullToRefresh::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  m_pressed = false;
  m_pulling = false;
  m_eligible = false;
  m_overscroll = 0;
  m_wheelTurnSpent = false;
  m_overscrollIdle.stop();
  endPull();
}

}  // namespace platform
