#include "view/notification/notification_page_view.h"

#include "app_host.h"
#include "control/notification/notification_con.h"
#include "model/design/app_icons.h"
#include "model/design/card.h"
#include "model/design/dialog_frame.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/waiting.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QColor kDeepOrange(0xFF, 0x57, 0x22);
}  // namespace

QWidget* NotificationPage::build(AppHost& host, platform::PageContext& context) {
  return new NotificationPage(host, context);
}

NotificationPage::NotificationPage(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("notificationPage"));
  m_controller = pageController<NotificationController>(host, context);
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  m_list = new platform::Section;
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, QStringLiteral("Notifications"), false), .body = m_list});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  connect(m_controller, &platform::Controller::updated, this, &NotificationPage::rebuild);
  rebuild();
}

// What the list shows: the loading state, or each notification as its card reads.
QVariant NotificationPage::shownState() const {
  if (!m_controller) return QVariant();
  if (m_controller->isLoading) return QStringLiteral("loading");
  QVariantList cards;
  for (const NotificationsModel& item : m_controller->notificationList)
    cards << QVariant(QVariantList{item.notificationId, item.isRead, item.notificationTitle,
                                   item.notificationBody,
                                   m_controller->formatTimeAgo(item.notificationTimestamp)});
  return cards;
}

void NotificationPage::rebuild() {
  m_list->rebuild(shownState(), [this](QWidget*) { return buildList(); });
}

QWidget* NotificationPage::buildList() {
  auto* body = new QWidget;
  auto* list = new QVBoxLayout(body);
  list->setContentsMargins(0, 8, 0, 8);
  list->setSpacing(0);
  if (!m_controller) return body;
  if (m_controller->isLoading) {
    list->addWidget(new WaitingIndicator);
    list->addStretch();
    return body;
  }
  if (m_controller->notificationList.isEmpty()) {
    QLabel* empty = plainLabel(QStringLiteral("No Notifications Yet"), QStringLiteral("notificationsEmpty"));
    empty->setAlignment(Qt::AlignCenter);
    fontStyle15Grey().applyTo(empty);
    list->addStretch();
    list->addWidget(empty);
    list->addStretch();
    return body;
  }
  for (int i = 0; i < m_controller->notificationList.size(); ++i) list->addWidget(card(i));
  list->addStretch();
  return body;
}

QWidget* NotificationPage::card(int index) {
  const NotificationsModel& item = m_controller->notificationList.at(index);
  const QString id = QString::number(item.notificationId);
  auto* outer = new QWidget;
  outer->setObjectName(QStringLiteral("notificationCard"));
  auto* margins = new QVBoxLayout(outer);
  margins->setContentsMargins(10, 5, 10, 5);
  auto* card = new Card;
  QPointer<NotificationPage> self(this);
  card->setOnTap([self, index] {
    if (self) self->open(index);
  });
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(12, 10, 8, 10);
  row->setSpacing(12);

  auto* bell = new QLabel(
      AppIcons::glyph(item.isRead ? AppIcons::kNotificationsNone : AppIcons::kNotificationsActive));
  bell->setObjectName(item.isRead ? QStringLiteral("bellRead") : QStringLiteral("bellUnread"));
  bell->setFont(AppIcons::font(28));
  QPalette palette = bell->palette();
  palette.setColor(QPalette::WindowText, item.isRead ? QColor(Qt::gray) : kDeepOrange);
  bell->setPalette(palette);
  row->addWidget(bell);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* title = plainLabel(item.notificationTitle, QStringLiteral("notificationTitle"));
  (item.isRead ? fontStyle15() : fontStyle15Bold()).applyTo(title);
  texts->addWidget(title);
  QLabel* bodyLine = elidedLabel(item.notificationBody, QStringLiteral("notificationBody"));
  (item.isRead ? fontStyle15() : fontStyle15Bold()).applyTo(bodyLine);
  texts->addWidget(bodyLine);
  QLabel* when =
      plainLabel(m_controller->formatTimeAgo(item.notificationTimestamp), QStringLiteral("notificationTime"));
  TextStyle grey = fontStyle15Grey();
  grey.font.setPixelSize(12);
  grey.applyTo(when);
  texts->addWidget(when);
  row->addLayout(texts, 1);

  QToolButton* remove =
      iconButton(AppIcons::kDelete, 26, AppColors::destructiveRed(), QStringLiteral("notificationDelete"));
  QPointer<NotificationController> controller = m_controller;
  connect(remove, &QToolButton::clicked, this, [controller, id] {
    if (controller) platform::spawn("deleting a notification", controller->deleteNotification(id));
  });
  row->addWidget(remove);
  margins->addWidget(card);
  return outer;
}

void NotificationPage::open(int index) {
  if (!m_controller || index >= m_controller->notificationList.size()) return;
  const NotificationsModel item = m_controller->notificationList.at(index);
  m_controller->markAsRead(QString::number(item.notificationId));
  auto* frame = new DialogFrame(m_host, DialogKind::noHeader);
  QLabel* title = dialogLabel(item.notificationTitle, QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  QLabel* body = dialogLabel(item.notificationBody, QStringLiteral("dialogText"));
  fontStyle15Bold().applyTo(body);
  QLabel* content = dialogLabel(item.notificationContent, QStringLiteral("dialogContent"));
  auto* inner = new QVBoxLayout;
  inner->setContentsMargins(20, 0, 20, 20);
  inner->setSpacing(10);
  inner->addWidget(body);
  inner->addWidget(content);
  frame->body()->addWidget(title);
  frame->body()->addLayout(inner);
  if (m_host.router()) m_host.router()->showDialog(frame, {true, item.notificationTitle});
}
