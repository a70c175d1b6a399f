/*
 * Turns a two-button question into a notice for the feedback service and maps the answer's index
 * back to one of two callbacks.
 */
#include "model/design/dialog_with_btn.h"

#include "app_host.h"
#include "model/design/shared_dialogs.h"

#include "platform/feedback/feedback.h"

platform::DialogHandle dialogWithBtn(AppHost& host, DialogKind kind, const QString& title,
                                     const QString& leftText, std::function<void()> onLeft,
                                     const QString& rightText, std::function<void()> onRight,
                                     DialogWithBtnOptions options) {
  platform::Notice notice;
  notice.kind = platform::Notice::Kind::question;
  notice.tone = toneOf(kind);
  notice.title = title;
  notice.text = options.desc;
  notice.answers = QStringList{leftText, rightText};
  notice.look = SharedDialogs::questionLook(options.btnCancelColor, options.body);
  return host.feedback().tell(notice, [onLeft, onRight](int answer) {
    const std::function<void()>& action = answer == 0 ? onLeft : onRight;
    // The range check is needed: any index but 0, even -1, picks `onRight` above. The second test
    // skips an empty action, which would throw if called.
    if (answer >= 0 && answer <= 1 && action) action();
  });
}
