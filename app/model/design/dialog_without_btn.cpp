#include "model/design/dialog_without_btn.h"

#include "app_host.h"
#include "model/theme/apptextstyle.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

platform::DialogHandle dialogWithoutBtn(AppHost& host, const QString& title, const QString& text, DialogKind kind) {
  platform::Router* router = host.router();
  if (!router) return 0;
  auto* frame = new DialogFrame(host, kind);
  QLabel* titleLabel = dialogLabel(title, QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(titleLabel);
  frame->body()->addWidget(titleLabel);
  QLabel* textLabel = dialogLabel(text, QStringLiteral("dialogText"));
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(textLabel);
  scroll->setMaximumHeight(360);
  // An empty text has no height for a width (-1): the scroll then asks for none.
  scroll->setMinimumHeight(qBound(0, textLabel->heightForWidth(410), 360));
  scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  frame->body()->addWidget(scroll);
  return router->showDialog(frame, {true, title});
}
