/*
 * Packs a title, a text and the kind's name into a notice without answers, and returns the
 * feedback service's handle for it.
 */
#include "model/design/dialog_without_btn.h"

#include "app_host.h"

#include "platform/feedback/feedback.h"

platform::DialogHandle dialogWithoutBtn(AppHost& host, const QString& title, const QString& text,
                                        DialogKind kind) {
  platform::Notice notice;
  notice.tone = toneOf(kind);
  notice.title = title;
  notice.text = text;
  return host.feedback().tell(notice);
}
