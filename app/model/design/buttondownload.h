#pragma once

#include "platform/widgets/async_button.h"

#include <QColor>
#include <QWidget>

class AppHost;

// The states of an asynchronous action; the text form is "Buttonstatus." and the member's name.
enum class Buttonstatus { loading, success, error };
QString toString(Buttonstatus status);

// The asynchronous submit button: a pill on `color`, centred, 10 above and below. Pressed, it shows
// a small spinner while the action runs, then "Waiting..." for a second (the configuration's
// buttonWaitingMs), then its text; a failed action shows a red "error" for 100 ms. It takes no press
// until it is back to its text.
class ButtonDownload : public QWidget {
  Q_OBJECT
 public:
  ButtonDownload(AppHost& host, platform::AsyncButton::Action onPressed, const QColor& color,
                 const QString& text, QWidget* parent = nullptr);
  platform::AsyncButton* button() const { return m_button; }

 private:
  void restyle(platform::AsyncButton::State state);
  platform::AsyncButton* m_button;
  QColor m_color;
};
