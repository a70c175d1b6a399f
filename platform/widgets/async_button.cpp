#include "platform/widgets/async_button.h"

#include "platform/tasks/spawn.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

Q_LOGGING_CATEGORY(lcAsyncButton, "velmora.asyncbutton")

namespace platform {

AsyncButton::AsyncButton(QString text, Action action, QWidget* parent)
    : QPushButton(text, parent), m_text(std::move(text)), m_action(std::move(action)), m_face(this) {
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(this, &QPushButton::clicked, this, &AsyncButton::press);
  m_face.setObjectName(QStringLiteral("asyncButtonFace"));
  m_face.setDuration(250);
  m_face.setStartValue(0.0);
  m_face.setEndValue(1.0);
  m_face.setEasingCurve(QEasingCurve::OutCubic);
  connect(&m_face, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_faceShown = value.toReal();
    if (m_faceShown >= 1.0) m_widthFrom = -1;
    updateGeometry();
    placeLoadingWidget();
    update();
  });
}

void AsyncButton::setDurations(int successMs, int errorMs) {
  m_successMs = successMs;
  m_errorMs = errorMs;
}

void AsyncButton::setLoadingWidget(QWidget* widget, int padding) {
  m_loading = widget;
  m_loadingPadding = padding;
  widget->setParent(this);
  widget->hide();
  placeLoadingWidget();
}

// The size of the face shown now, at rest: the text with the style's padding, or the loading widget
// with its own.
QSize AsyncButton::faceSize() const {
  const QSize text = QPushButton::sizeHint();
  if (m_state != State::Loading || !m_loading) return text;
  const QSize inner = m_loading->sizeHint() + QSize(2 * m_loadingPadding, 2 * m_loadingPadding);
  return {inner.width(), qMax(inner.height(), text.height())};
}

QSize AsyncButton::sizeHint() const {
  QSize size = faceSize();
  if (m_widthFrom >= 0) size.setWidth(qRound(m_widthFrom + (size.width() - m_widthFrom) * m_faceShown));
  return size;
}

int AsyncButton::faceOffset() const { return qRound(height() * (1.0 - m_faceShown)); }

void AsyncButton::placeLoadingWidget() {
  if (!m_loading) return;
  const QSize size = m_loading->sizeHint();
  m_loading->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2 + faceOffset(),
                         size.width(), size.height());
}

void AsyncButton::resizeEvent(QResizeEvent* event) {
  QPushButton::resizeEvent(event);
  placeLoadingWidget();
}

// The pill as the style draws it, then the face, lower by what it has still to travel.
void AsyncButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString text = option.text;
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  if (text.isEmpty()) return;
  option.text = text;
  option.rect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  painter.setClipRect(rect());
  painter.translate(0, faceOffset());
  painter.drawControl(QStyle::CE_PushButtonLabel, option);
}

void AsyncButton::press() {
  if (m_state != State::Idle) return;
  enter(State::Loading);
  spawn("a button's action", run(QPointer<AsyncButton>(this), m_action));
}

// Owned by no one: the action goes on when the page (and this button) goes; only the faces stop.
QCoro::Task<> AsyncButton::run(QPointer<AsyncButton> self, Action action) {
  bool failed = false;
  try {
    if (action) co_await action();
  } catch (const std::exception& error) {
    failed = true;
    qCDebug(lcAsyncButton) << "the action failed:" << error.what();
  } catch (...) {
    failed = true;
  }
  if (!self) co_return;
  self->enter(failed ? State::Error : State::Success);
  const int hold = failed ? self->m_errorMs : self->m_successMs;
  QTimer::singleShot(hold, self.data(), [self] {
    if (self) self->enter(State::Idle);
  });
}

void AsyncButton::enter(State state) {
  // The face shown now, as wide as it shows: the next one grows or shrinks from it.
  const int shownWidth = isVisible() ? width() : sizeHint().width();
  m_state = state;
  if (m_loading) m_loading->setVisible(state == State::Loading);
  switch (state) {
    case State::Idle:
      setText(m_text);
      break;
    case State::Loading:
      setText(m_loading ? QString() : m_successText);
      break;
    case State::Success:
      setText(m_successText);
      break;
    case State::Error:
      setText(m_errorText);
      break;
  }
  m_face.stop();
  if (m_face.duration() > 0) {
    m_widthFrom = shownWidth;
    m_faceShown = 0.0;
    m_face.start();
  } else {
    m_widthFrom = -1;
    m_faceShown = 1.0;
  }
  updateGeometry();
  placeLoadingWidget();
  emit stateChanged(state);  // the owner may restyle the face it now shows
}

}  // namespace platform
