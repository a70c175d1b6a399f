#include "model/function/snackexception.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QWidget* buildSnackbar(AppHost& host, const QString& title, const QString& message, bool success) {
  auto* box = new QWidget;
  box->setAttribute(Qt::WA_StyledBackground);
  QColor background = AppColors::accent();
  background.setAlphaF(0.5);
  box->setStyleSheet(QStringLiteral("QWidget#snackbar { background: %1; border-radius: 8px; }")
                         .arg(background.name(QColor::HexArgb)));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(14, 10, 10, 10);
  row->setSpacing(12);

  auto* icon = new QLabel(AppIcons::glyph(success ? AppIcons::kCheckCircle : AppIcons::kError));
  icon->setObjectName(QStringLiteral("snackbarIcon"));
  icon->setFont(AppIcons::font(30));
  QPalette palette = icon->palette();
  palette.setColor(QPalette::WindowText, success ? QColor(0x4C, 0xAF, 0x50) : AppColors::destructiveRed());
  icon->setPalette(palette);
  row->addWidget(icon);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* titleLabel = new QLabel(title);
  titleLabel->setObjectName(QStringLiteral("snackbarTitle"));
  titleLabel->setTextFormat(Qt::PlainText);
  TextStyle titleStyle = fontStyle15Bold();
  titleStyle.color = Qt::black;
  titleStyle.applyTo(titleLabel);
  auto* messageLabel = new QLabel(message);
  messageLabel->setObjectName(QStringLiteral("snackbarMessage"));
  messageLabel->setTextFormat(Qt::PlainText);
  messageLabel->setWordWrap(true);
  TextStyle messageStyle = fontStyle15();
  messageStyle.color = Qt::black;
  messageStyle.applyTo(messageLabel);
  texts->addWidget(titleLabel);
  texts->addWidget(messageLabel);
  row->addLayout(texts, 1);

  auto* ok = new QPushButton(QStringLiteral("OK"));
  ok->setObjectName(QStringLiteral("snackbarOk"));
  ok->setFlat(true);
  fontStyleDefault().applyTo(ok);
  QPointer<AppHost> guard(&host);
  QObject::connect(ok, &QPushButton::clicked, box, [guard] {
    if (guard) closeCurrentSnackbarAction(*guard);
  });
  row->addWidget(ok);
  return box;
}
}  // namespace

void snackException(AppHost& host, const QString& message, bool success, const QString& title) {
  platform::Router* router = host.router();
  if (!router || !router->snackbars()) return;
  platform::SnackbarRequest request;
  request.title = title;
  request.message = message;
  request.durationMs = host.config().snackbarDurationMs;
  request.position = Qt::BottomEdge;
  request.margin = 10;
  AppHost* hostPtr = &host;
  request.build = [hostPtr, title, message, success](platform::SnackbarHost&) {
    return buildSnackbar(*hostPtr, title, message, success);
  };
  router->snackbars()->show(std::move(request));
}
