#include "platform/widgets/async_button.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcAsyncButton, "velmora.asyncbutton")

namespace platform {

AsyncButton::AsyncButton(QString text, Action action, QWidget* parent)
    : QPushButton(text, parent), m_text(std::move(text)), m_action(std::move(action)) {
  connect(this, &QPushButton::clicked, this, &AsyncButton::press);
}

void AsyncButton::setDurations(int successMs, int errorMs) {
  m_successMs = successMs;
  m_errorMs = errorMs;
}

void AsyncButton::setLoadingWidget(QWidget* widget) {
  m_loading = widget;
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(widget, 0, Qt::AlignCenter);
  widget->hide();
}

void AsyncButton::press() {
  if (m_state != State::Idle) return;
  enter(State::Loading);
  run(QPointer<AsyncButton>(this), m_action);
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
  emit stateChanged(state);
}

}  // namespace platform
