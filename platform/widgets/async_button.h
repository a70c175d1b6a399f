#pragma once

#include <QCoro/QCoroTask>
#include <QPushButton>

#include <functional>

class QVariantAnimation;

namespace platform {

// A button whose action completes later. It takes a press only when idle, so an action cannot be
// started twice; while the action runs it shows its loading face, after a success its success face
// for `successMs`, after a failure its error face for `errorMs`, then its text again. The faces and
// colours are set by the owner.
class AsyncButton : public QPushButton {
  Q_OBJECT
 public:
  enum class State { Idle, Loading, Success, Error };
  Q_ENUM(State)
  using Action = std::function<QCoro::Task<>()>;

  explicit AsyncButton(QString text, Action action, QWidget* parent = nullptr);

  State state() const { return m_state; }
  const QString& idleText() const { return m_text; }
  void setDurations(int successMs, int errorMs);
  // A widget shown in place of the text while loading (a small spinner); owned by the button.
  void setLoadingWidget(QWidget* widget);
  void setSuccessText(const QString& text) { m_successText = text; }
  void setErrorText(const QString& text) { m_errorText = text; }

 signals:
  void stateChanged(platform::AsyncButton::State state);

 private:
  void press();
  void enter(State state);
  static QCoro::Task<> run(QPointer<AsyncButton> self, Action action);

  QString m_text;
  QString m_successText = QStringLiteral("Waiting...");
  QString m_errorText = QStringLiteral("error");
  Action m_action;
  State m_state = State::Idle;
  QWidget* m_loading = nullptr;
  int m_successMs = 1000;
  int m_errorMs = 100;
};

}  // namespace platform
