#include "model/design/dialog_with_btn.h"

#include "app_host.h"
#include "model/theme/apptextstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QPushButton* answerButton(const QString& text, const QColor& colour, const QString& objectName) {
  auto* button = new QPushButton(text);
  button->setObjectName(objectName);
  fontStyleDefault().applyTo(button);
  button->setMinimumHeight(40);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: none; border-radius: 10px;"
                                       " padding: 8px; }")
                            .arg(colour.name(QColor::HexArgb)));
  return button;
}
}  // namespace

platform::DialogHandle dialogWithBtn(AppHost& host, DialogKind kind, const QString& title, const QString& leftText,
                                     std::function<void()> onLeft, const QString& rightText,
                                     std::function<void()> onRight, DialogWithBtnOptions options) {
  platform::Router* router = host.router();
  if (!router) return 0;
  auto* frame = new DialogFrame(host, kind);
  if (options.body) {
    frame->body()->addWidget(options.body);
  } else {
    QLabel* titleLabel = dialogLabel(title, QStringLiteral("dialogTitle"));
    fontStyleDefaultBold().applyTo(titleLabel);
    frame->body()->addWidget(titleLabel);
    if (!options.desc.isEmpty()) {
      QLabel* desc = dialogLabel(options.desc, QStringLiteral("dialogText"));
      auto* scroll = new QScrollArea;
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setWidgetResizable(true);
      scroll->setWidget(desc);
      scroll->setMaximumHeight(300);
      scroll->setMinimumHeight(qMin(300, desc->heightForWidth(400) + 4));
      frame->body()->addWidget(scroll);
    }
  }
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  QPushButton* left = answerButton(leftText, options.btnCancelColor, QStringLiteral("dialogLeftButton"));
  QPushButton* right = answerButton(rightText, AppColors::accent(), QStringLiteral("dialogRightButton"));
  row->addWidget(left, 1);
  row->addWidget(right, 1);
  frame->body()->addLayout(row);

  const platform::DialogHandle handle = router->showDialog(frame, {true, title});
  QPointer<platform::Router> guard(router);
  auto answer = [guard, handle](const std::function<void()>& action) {
    if (guard) guard->closeDialog(handle);
    if (action) action();
  };
  QObject::connect(left, &QPushButton::clicked, frame, [answer, onLeft] { answer(onLeft); });
  QObject::connect(right, &QPushButton::clicked, frame, [answer, onRight] { answer(onRight); });
  return handle;
}
