/*
 * Lists the accounts a leader or company-wide user manages, with search, pull to refresh and a
 * menu of actions on each card. The controller is passed in, so the same page serves both
 * dashboards. Searching, refreshing and choosing an action all call the controller, whose updated
 * signal runs rebuild; that picks the waiting indicator, the empty picture or the list and hands
 * over fresh rows. The controller may be null or go away first, so callbacks hold guarded pointers
 * and check them.
 */
#include "view/dashbord/users_management_page.h"

#include "app_host.h"
#include "control/dashbord/users_management_con.h"
#include "model/design/app_icons.h"
#include "model/design/card.h"
#include "model/design/customtextformfield.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/responsive.h"
#include "model/design/search_list.h"
#include "model/design/waiting.h"
#include "model/function/handlingwidget.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include "platform/state/page_context.h"
#include "platform/tasks/spawn.h"
#include "platform/tasks/step_trace.h"
#include "platform/widgets/card_list.h"
#include "platform/widgets/pull_to_refresh.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// fiber_new and menu: the badge of an account not yet active and the menu of a user's actions.
constexpr char16_t kNewBadge = 0xE05E;
constexpr char16_t kMenu = 0xE5D2;

// Shows a missing value as the word "null" on the card, so the line keeps its label and place.
QString orNull(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }

// A task that is finished at once, for the refresh callback, which must return a task even when
// the controller is gone.
QCoro::Task<> nothing() { co_return; }
}  // namespace

UsersManagementPage::UsersManagementPage(AppHost& host, platform::PageContext& context,
                                         UsersManagementCon* controller)
    : QWidget(context.pageParent), m_host(host), m_controller(controller) {
  setObjectName(QStringLiteral("usersManagementPage"));
  setAutoFillBackground(true);
  AppHost* hostPtr = &host;
  // Replaces the page's own back handling: going back leads to the home page, and didPop tells
  // popToHome whether the page has already been left.
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  QPointer<UsersManagementCon> guarded = m_controller;
  // The callback is not itself a coroutine: it passes on the controller's task, so the pull ends
  // when getUserData does.
  m_pull = new platform::PullToRefresh([guarded]() -> QCoro::Task<> {
    if (!guarded) return nothing();
    return guarded->getUserData();
  });
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(10, 10, 10, 0);
  column->setSpacing(0);
  if (m_controller) {
    // Outside the list, so that it keeps its focus and text while the list changes under it.
    m_search = new CustomTextFormField(&m_controller->searchText,
                                       {.label = QStringLiteral("Search"),
                                        .prefixIcon = AppIcons::kSearch,
                                        .onChanged =
                                            [guarded](const QString& text) {
                                              if (guarded) guarded->filterData(text);
                                            },
                                        .maxLines = 1,
                                        .objectName = QStringLiteral("usersSearchField")});
    column->addWidget(m_search);
  }
  // The indicator, the picture and the list share the column with equal stretch. A box layout
  // gives hidden widgets no room, so the one that rebuild leaves visible fills the space.
  m_waiting = new WaitingIndicator;
  column->addWidget(m_waiting, 1);
  // An empty firm or zone, or a first load that failed: said, rather than a spinner for ever.
  auto* picture = new HandlingWidget(StatusRequest::fail, nullptr);
  picture->setObjectName(QStringLiteral("usersEmpty"));
  m_empty = picture;
  column->addWidget(m_empty, 1);
  m_list = cardList(QStringLiteral("usersList"));
  m_list->setSpacing(8);
  m_list->setContentMargins(QMargins(0, 8, 0, 16));
  column->addWidget(m_list, 1);
  m_pull->setContent(new ResponsiveDesign(content));
  // The list lies deeper inside the content, so the pull widget has to be told which child
  // scrolls.
  m_pull->setScrollingList(m_list);
  m_pull->setIndicatorColors(AppColors::accent(),
                             isDarkModeInForce() ? AppColors::darkSurface() : QColor(Qt::white));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(new MyAppBar(host, QStringLiteral("Users Management"), false));
  layout->addWidget(m_pull, 1);
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, &UsersManagementPage::rebuild);
  // Sets the first visibility; before this call the indicator, the picture and the list are all
  // unhidden.
  rebuild();
}

void UsersManagementPage::rebuild() {
  UsersManagementCon* c = m_controller;
  // A missing controller counts as loading, which also keeps the next line from reading through a
  // null pointer.
  const bool loading = !c || !c->loadEnded;
  // Tests all users, not the shown ones: with 30 users and a search that matches none, the page is
  // not "empty", so the search field stays and the text can be changed.
  const bool empty = !loading && c->allUsers.get().isEmpty();
  m_waiting->setVisible(loading);
  m_empty->setVisible(empty);
  m_list->setVisible(!loading && !empty);
  if (m_search) m_search->setVisible(!loading && !empty);
  // Comes after the visibility is set, so that a page without a controller still shows the waiting
  // indicator.
  if (!c) return;
  const platform::StepTrace step("users management: hand the users to the list");
  // While loading the list gets no rows. Otherwise each user is described by three functions: an
  // id, a text of its content and a maker for its card.
  platform::CardList::Rows rows = platform::cardRows(
      loading ? QList<DashbordModel>() : c->shownUsers.get(),
      [](const DashbordModel& user) { return user.idText(); },
      [](const DashbordModel& user) {
        // The compact JSON stands for the card's content: it differs as soon as a field written by
        // toJson differs, even though the id stays the same.
        return QString::fromUtf8(QJsonDocument(user.toJson()).toJson(QJsonDocument::Compact));
      },
      [this](const DashbordModel& user) { return card(user); });
  // The search text goes with the rows it selected, so a new search can be told from a reload
  // under the same text.
  rows.selection = c->searchText.text();
  m_list->setRows(std::move(rows));
}

QWidget* UsersManagementPage::card(const DashbordModel& user) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("usersCard"));
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(12, 10, 8, 10);
  QLabel* text = plainLabel(
      QStringLiteral("Name : ") + user.nameText() + QStringLiteral("\n Zone : ") + orNull(user.usersZone) +
          QStringLiteral("\n Position : ") + orNull(user.usersPosition) + QStringLiteral("\n Adress: ") +
          orNull(user.usersAdress) + QStringLiteral("\n Date of hiring : ") + orNull(user.usersHiring),
      QStringLiteral("usersCardText"));
  text->setWordWrap(true);
  fontStyle15Bold().applyTo(text);
  line->addWidget(text, 1);
  // Only a value of exactly 0 marks the account as new.
  if (user.usersApproved == 0) {
    auto* badge = new QLabel(AppIcons::glyph(kNewBadge));
    badge->setObjectName(QStringLiteral("usersNewBadge"));
    badge->setFont(AppIcons::font(28));
    badge->setToolTip(QStringLiteral("new"));
    QPalette palette = badge->palette();
    palette.setColor(QPalette::WindowText, AppColors::destructiveRed());
    badge->setPalette(palette);
    line->addWidget(badge, 0, Qt::AlignTop);
  }
  line->addWidget(menuButton(user), 0, Qt::AlignTop);
  return card;
}

// The click handler holds its own copy of the user, so the menu acts on the data the card was
// built from, even if the controller's list has changed since.
QToolButton* UsersManagementPage::menuButton(const DashbordModel& user) {
  QToolButton* button = iconButton(kMenu, 28, AppColors::accent(), QStringLiteral("usersMenuButton"),
                                   QStringLiteral("Actions"));
  // Owned by the button, so it goes away with the card; it is also the context of the connections,
  // which end with it.
  auto* menu = new QMenu(button);
  menu->setObjectName(QStringLiteral("usersMenu"));
  QPointer<UsersManagementCon> controller = m_controller;
  // Built again each time it opens, from the user as the card shows them; opened without waiting
  // for the choice (no event loop of its own).
  connect(button, &QToolButton::clicked, menu, [button, menu, controller, user] {
    // Removes the entries of the last opening, which would otherwise pile up with each press. It
    // comes before the check, so a lost controller leaves no stale actions.
    menu->clear();
    if (!controller) return;
    // The controller decides which actions this user gets, and the action's text is also what
    // onChanged receives to tell them apart.
    for (const QString& action : controller->openMenuFor(user)) {
      QAction* item = menu->addAction(action);
      QObject::connect(item, &QAction::triggered, menu, [controller, action, user] {
        // Checked again here, because the controller may go away while the menu is open.
        if (controller) controller->onChanged(action, user);
      });
    }
    // Opens at the button's lower left corner: a button 40 high at (300, 200) on the screen puts
    // the menu at (300, 240).
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
  });
  return button;
}
