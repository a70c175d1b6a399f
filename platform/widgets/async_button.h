#pragma once

#include <QCoro/QCoroTask>
#include <QPushButton>
#include <QVariantAnimation>

#include <functional>

namespace platform {

// A button whose action completes later. It takes a press only when idle, so an action cannot be
// started twice; while the action runs it shows its loading face, after a success its success face
// for `successMs`, after a failure its error face for `errorMs`, then its text again. The faces and
// colours are set by the owner.
//
// Each new face slides in from below over the face duration (250 ms unless set), and the button's
// width follows from the old face's to the new one's over the same time; the text() is the new
// face's at once. The animation is the child "asyncButtonFace".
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
  // How long a new face takes to slide in, and the width to follow; 0 switches at once.
  void setFaceDuration(int milliseconds) { m_face.setDuration(qMax(0, milliseconds)); }
  // A widget shown in place of the text while loading (a small spinner), with `padding` around it;
  // owned by the button.
  void setLoadingWidget(QWidget* widget, int padding = 8);
  // How far the face still lies below its place, in pixels.
  int faceOffset() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }
  void setSuccessText(const QString& text) { m_successText = text; }
  void setErrorText(const QString& text) { m_errorText = text; }

 signals:
  void stateChanged(platform::AsyncButton::State state);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void press();
  void enter(State state);
  QSize faceSize() const;
  void placeLoadingWidget();
  static QCoro::Task<> run(QPointer<AsyncButton> self, Action action);

  QString m_text;
  QString m_successText = QStringLiteral("Waiting...");
  QString m_errorText = QStringLiteral("error");
  Action m_action;
  State m_state = State::Idle;
  QWidget* m_loading = nullptr;
  int m_loadingPadding = 8;
  QVariantAnimation m_face;
  qreal m_faceShown = 1.0;  // 0 as a new face starts below, 1 in its place
  int m_widthFrom = -1;     // the old face's width while the new one comes in
  int m_successMs = 1000;
  int m_errorMs = 100;
};

}  // namespace platform
