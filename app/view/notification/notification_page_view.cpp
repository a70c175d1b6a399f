/*
 * Shows the notifications as a list of cards, with a waiting sign or an empty note in its place
 * when there is nothing to list. The controller's updated signal runs rebuild(), which picks one
 * of the three widgets and gives the list an id, a content text and a card() callback per
 * notification. From a card, a tap goes to open(), which marks the notification read and shows its
 * dialog, while the delete button starts the controller's deletion. Cards pass only the id on, so
 * that each action looks up the current entry.
 */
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
#include "model/design/search_list.h"
#include "model/design/waiting.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/card_list.h"

#include <QHBoxLayout>
#include <QLabel>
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
  // The handler captures the host's pointer by value and nothing of the page, so it can run
  // whether or not this widget still exists.
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  m_waiting = new WaitingIndicator;
  // The three widgets share the column with equal stretch; as rebuild() leaves just one of them
  // visible, that one gets the whole height.
  column->addWidget(m_waiting, 1);
  m_empty = plainLabel(QStringLiteral("No Notifications Yet"), QStringLiteral("notificationsEmpty"));
  m_empty->setAlignment(Qt::AlignCenter);
  fontStyle15Grey().applyTo(m_empty);
  column->addWidget(m_empty, 1);
  m_list = cardList(QStringLiteral("notificationList"));
  m_list->setSpacing(0);
  m_list->setContentMargins(QMargins(0, 8, 0, 8));
  column->addWidget(m_list, 1);
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, QStringLiteral("Notifications"), false), .body = body, .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  connect(m_controller, &platform::Controller::updated, this, &NotificationPage::rebuild);
  rebuild();
}

// Exactly one of waiting, empty and list is visible after this: empty requires that loading is
// false, and the list requires that both are. A missing controller counts as loading, so the page
// then keeps the waiting sign and returns before touching the rows.
void NotificationPage::rebuild() {
  NotificationController* c = m_controller;
  // A reload over notifications already listed (after a deletion, a pull) keeps showing them, so
  // that the list keeps its place and the focus: only the first load waits on an empty page.
  const bool loading = !c || (c->isLoading && c->notificationList.isEmpty());
  const bool empty = !loading && c->notificationList.isEmpty();
  m_waiting->setVisible(loading);
  m_empty->setVisible(empty);
  m_list->setVisible(!loading && !empty);
  if (!c) return;
  // The row callbacks may be called after this method has returned, so they hold a guarded pointer
  // and not the raw one.
  const QPointer<NotificationController> controller(c);
  m_list->setRows(platform::cardRows(
      c->notificationList,
      [](const NotificationsModel& item) { return QString::number(item.notificationId); },
      [controller](const NotificationsModel& item) {
        // The text covers what the card draws, so that a change in it means a new card. An unread
        // notification 7 with title A and body B gives "7|n|A|B|" and then its age; once read, the
        // n becomes r. The age is included because its wording changes with time alone, while
        // notificationContent is left out, as only the dialog shows it.
        const QString ago = controller ? controller->formatTimeAgo(item.notificationTimestamp) : QString();
        return QString::number(item.notificationId) + u'|' + (item.isRead ? u'r' : u'n') + u'|' +
               item.notificationTitle + u'|' + item.notificationBody + u'|' + ago;
      },
      [this](const NotificationsModel& item) { return card(item); }));
}

QWidget* NotificationPage::card(const NotificationsModel& item) {
  const QString id = QString::number(item.notificationId);
  auto* outer = new QWidget;
  outer->setObjectName(QStringLiteral("notificationCard"));
  auto* margins = new QVBoxLayout(outer);
  // The gap between cards comes from here, since the list itself has no spacing: 5 below one card
  // and 5 above the next make 10. Being outside the Card, this margin is also not part of its tap
  // area.
  margins->setContentsMargins(10, 5, 10, 5);
  auto* card = new Card;
  // The tap looks the notification up again by id, as the entry this card was drawn from may have
  // changed or gone by then.
  QPointer<NotificationPage> self(this);
  card->setOnTap([self, id] {
    if (self) self->open(id);
  });
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(12, 10, 8, 10);
  row->setSpacing(12);

  QLabel* bell =
      plainLabel(AppIcons::glyph(item.isRead ? AppIcons::kNotificationsNone : AppIcons::kNotificationsActive),
                 item.isRead ? QStringLiteral("bellRead") : QStringLiteral("bellUnread"));
  bell->setFont(AppIcons::font(28));
  // Only the text colour is replaced; the rest of the label's palette is kept by starting from a
  // copy.
  QPalette palette = bell->palette();
  palette.setColor(QPalette::WindowText, item.isRead ? QColor(Qt::gray) : kDeepOrange);
  bell->setPalette(palette);
  row->addWidget(bell);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // The title and the body each on one line, cut with an ellipsis where the card ends: the whole
  // of both is in the notification's dialog and in their tooltips.
  QLabel* title = elidedLabel(item.notificationTitle, QStringLiteral("notificationTitle"));
  (item.isRead ? fontStyle15() : fontStyle15Bold()).applyTo(title);
  texts->addWidget(title);
  QLabel* bodyLine = elidedLabel(item.notificationBody, QStringLiteral("notificationBody"));
  (item.isRead ? fontStyle15() : fontStyle15Bold()).applyTo(bodyLine);
  texts->addWidget(bodyLine);
  const QString ago = m_controller ? m_controller->formatTimeAgo(item.notificationTimestamp) : QString();
  QLabel* when = plainLabel(ago, QStringLiteral("notificationTime"));
  // A copy of the style, so that the smaller size applies to this label alone.
  TextStyle grey = fontStyle15Grey();
  grey.font.setPixelSize(12);
  grey.applyTo(when);
  texts->addWidget(when);
  row->addLayout(texts, 1);

  QToolButton* remove =
      iconButton(AppIcons::kDelete, 26, AppColors::destructiveRed(), QStringLiteral("notificationDelete"));
  QPointer<NotificationController> controller = m_controller;
  // A click handler cannot await, so the deletion is spawned as a task of its own; nothing here
  // waits for its result.
  connect(remove, &QToolButton::clicked, this, [controller, id] {
    if (controller) platform::spawn("deleting a notification", controller->deleteNotification(id));
  });
  row->addWidget(remove);
  margins->addWidget(card);
  return outer;
}

// Does nothing when the id is no longer known, for example when the notification was deleted after
// its card was drawn.
void NotificationPage::open(const QString& id) {
  if (!m_controller) return;
  const NotificationsModel* found = m_controller->find(id);
  if (!found) return;
  // The dialog's texts are read after markAsRead(), so they come from a copy and do not rely on
  // the found pointer staying valid through that call.
  const NotificationsModel item = *found;
  // Called on every opening, also for a notification that is already read.
  m_controller->markAsRead(id);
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
