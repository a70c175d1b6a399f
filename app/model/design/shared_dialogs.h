#pragma once

#include "platform/feedback/feedback.h"

#include <QColor>
#include <QVariantMap>

class AppHost;
class QWidget;

// How the application draws what the feedback service tells: the shared dialogs (the kind's round
// header, the title and text, a question's two buttons) and the snackbars, on the main router.
//
// A message's look: nothing. A busy message: no header, a spinner under the text. A question of
// two answers: the left button on "cancelColor", the right one on the accent, or "body" (a widget)
// in place of the title and text. A question of one answer: its button centred, named
// "buttonName". A snackbar: "durationMs", "edge" ("top" or "bottom"), "plain" (the platform's own
// look instead of the accent box with its icon and "OK").
class SharedDialogs : public platform::FeedbackPresenter {
 public:
  explicit SharedDialogs(AppHost& host) : m_host(host) {}

  platform::DialogHandle show(const platform::Notice& notice, std::function<void(int)> onAnswer) override;

  static QVariantMap questionLook(const QColor& cancelColor, QWidget* body);

 private:
  platform::DialogHandle showMessage(const platform::Notice& notice);
  platform::DialogHandle showQuestion(const platform::Notice& notice, std::function<void(int)> onAnswer);
  platform::DialogHandle showSingleAnswer(const platform::Notice& notice, std::function<void(int)> onAnswer);
  void showSnackbar(const platform::Notice& notice);

  AppHost& m_host;
};
