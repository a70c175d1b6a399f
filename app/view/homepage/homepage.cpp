/*
 * Builds the home screen and keeps it current: a top bar with logo and bell, a pull-to-refresh
 * area with the selected tab, and a bottom tab bar. The controller's tab index drives it: a tap
 * sets the index, its changed signal runs rebuildBody, and that creates the tab's widget and marks
 * the tab in the bar. A theme change goes through rebuildAll, which replaces both bars before the
 * body. The bars and the pull area must exist before the first rebuild, so the constructor makes
 * them ahead of its connections.
 */
#include "view/homepage/homepage.h"

#include "app_host.h"
#include "control/homepage/homepagecon.h"
#include "control/notification/notification_con.h"
#include "control/survey/search_con.h"
#include "control/users/profilecon.h"
#include "model/design/app_icons.h"
#include "model/design/icon_button.h"
#include "model/design/shown_picture.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"
#include "model/theme/theme_services.h"
#include "view/homepage/homepages.h"
#include "view/homepage/morepage.h"
#include "view/page_controller.h"
#include "view/survey/advance_search_view.h"
#include "view/users/usersprofile.h"

#include "platform/state/page_context.h"
#include "platform/state/page_parts.h"
#include "platform/state/router.h"
#include "platform/widgets/bottom_bar.h"
#include "platform/widgets/drop_shadow.h"
#include "platform/widgets/focus_ring.h"
#include "platform/widgets/pull_to_refresh.h"
#include "platform/widgets/widget_care.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kAppBarHeight = 80;
constexpr int kLogoHeight = 50;
constexpr int kBellSize = 30;

// In tab order: the same positions are used by the bar's tapped index, by the cases of tabContent
// and by tabTapped, where 2 is the report. buildBottomBar indexes this array by position in the
// controller's tabItems, so a sixth tab needs a sixth name here.
const char* const kTabNames[] = {"tabHome", "tabProfile", "tabReport", "tabSearch", "tabSettings"};

// A task that is finished at once, for a pull when there is no controller to reload anything.
QCoro::Task<> nothingToRefresh() { co_return; }

// The home screen's own bar: black in dark mode, white in light mode, a soft shadow under it.
class HomeAppBar : public QWidget {
 public:
  HomeAppBar() {
    setObjectName(QStringLiteral("homeAppBar"));
    setFixedHeight(kAppBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The shadow's strength is fixed at construction while the fill is read at each paint, so a
    // change of theme needs a new bar, which rebuildAll makes.
    platform::attachDropShadow(this, {.blurRadius = 14,
                                      .offset = {0, 2},
                                      .color = QColor(0, 0, 0, isDarkModeInForce() ? 160 : 60),
                                      .cornerRadius = 0});
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), isDarkModeInForce() ? QColor(Qt::black) : QColor(Qt::white));
  }
};
}  // namespace

// The height is in device pixels: at a ratio of 1.5 the logo's 50 becomes 75. buildAppBar takes
// its logo from here too, so this list and the bar name the same picture.
QList<ShownPicture> HomePage::pictures(qreal devicePixelRatio, bool dark) {
  return {{dark ? QStringLiteral(":/assets/img/l3.png") : QStringLiteral(":/assets/img/l2.png"),
           int(qRound(kLogoHeight * devicePixelRatio))}};
}

QWidget* HomePage::build(AppHost& host, platform::PageContext& context) {
  return new HomePage(host, context);
}

// The registry's current scope is noted while the page is being constructed; tabContent returns to
// it later, when another scope may be current.
HomePage::HomePage(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host), m_scope(context.registry.currentScope()) {
  setObjectName(QStringLiteral("homePage"));
  setAutoFillBackground(true);
  m_controller = pageController<HomePageCon>(host, context);
  m_search = pageController<SearchCon>(host, context);
  m_theme = context.registry.find<ThemeController>();
  AppHost* hostPtr = &host;
  // Captures the host and not the page, so the handler depends on nothing the page owns.
  context.setBackHandler([hostPtr](bool didPop) { popToExitConfirm(*hostPtr, didPop); });

  QPointer<HomePageCon> controller = m_controller;
  // The lambda is not a coroutine itself: it passes on a task made elsewhere, so its capture is
  // not needed after it returns.
  m_pull = new platform::PullToRefresh([controller]() -> QCoro::Task<> {
    if (!controller) return nothingToRefresh();
    return controller->updatePreference();
  });
  m_pull->setStrokeWidth(2.5);

  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  m_appBar = buildAppBar();
  m_layout->addWidget(m_appBar);
  m_layout->addWidget(m_pull, 1);
  m_bottomBar = buildBottomBar();
  m_layout->addWidget(m_bottomBar);
  m_appBar->raise();  // its shadow falls over the top of the page
  // The tiles two turns later: the page comes back on every return from a screen, and the whole of
  // it in one turn took 7 to 10 ms. The page's entrance waits for them.
  QPointer<HomePage> self(this);
  // A tab change or an update may have filled the page before this runs; the content check then
  // keeps the body from being built twice.
  platform::buildPartsLater(this, {[self] {
                              if (self && !self->m_pull->content()) self->rebuildBody();
                            }});

  if (m_controller) {
    connect(&m_controller->tabIndex, &platform::ObservableBase::changed, this, &HomePage::rebuildBody);
    connect(m_controller, &platform::Controller::updated, this, &HomePage::rebuildBody);
    // A new unread count touches only the bell and its badge, without rebuilding the tab.
    if (m_controller->notificationController)
      connect(&m_controller->notificationController->unreadCount, &platform::ObservableBase::changed, this,
              &HomePage::updateBell);
  }
  // Queued: the switch flips the flag before the new theme is in force, and the rebuilt widgets
  // take their colours from the theme in force.
  if (m_theme)
    connect(&m_theme->isDark, &platform::ObservableBase::changed, this, &HomePage::rebuildAll,
            Qt::QueuedConnection);
}

QWidget* HomePage::buildAppBar() {
  auto* bar = new HomeAppBar;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 0, 16, 0);

  const qreal ratio = devicePixelRatioF();
  // Copied, not referenced: the list is a temporary that ends with this statement, and the next
  // line keeps a reference into the copy.
  const ShownPicture shown = pictures(ratio, isDarkModeInForce()).constFirst();
  const QString& source = shown.source;
  auto* logo = new QLabel;
  logo->setObjectName(QStringLiteral("homeLogo"));
  logo->setProperty("source", source);
  logo->setAccessibleName(QStringLiteral("Velmora"));
  QPixmap picture = shownPicture(source, shown.height);
  // Tells Qt that the pixels are device pixels. At a ratio of 1.5 the 75 pixel picture is laid out
  // 50 high; without this it would take 75.
  picture.setDevicePixelRatio(ratio);
  logo->setPixmap(picture);
  row->addWidget(logo, 0, Qt::AlignVCenter);
  row->addStretch(1);

  // The bell with its badge over its top right corner.
  auto* bellBox = new QWidget;
  // The box is 54 by 50 and the bell 42 by 38 at (4, 10), which leaves room above and to the right
  // for the badge to overlap the bell's corner.
  bellBox->setFixedSize(kBellSize + 24, kBellSize + 20);
  m_bell = iconButton(AppIcons::kNotificationsNone, kBellSize, AppColors::accent(),
                      QStringLiteral("homeBell"), QStringLiteral("Notifications"));
  m_bell->setParent(bellBox);
  m_bell->setGeometry(4, 10, kBellSize + 12, kBellSize + 8);
  QPointer<AppHost> guard(&m_host);
  connect(m_bell, &QToolButton::clicked, this, [guard] {
    if (guard && guard->router()) guard->router()->offAllNamed(QStringLiteral("/NotificationPage"));
  });
  m_badge = new QLabel(bellBox);
  m_badge->setObjectName(QStringLiteral("homeBellBadge"));
  m_badge->setTextFormat(Qt::PlainText);
  m_badge->setAlignment(Qt::AlignCenter);
  QFont small = m_badge->font();
  small.setFamilies(appFontFamilies());
  small.setPixelSize(11);
  small.setBold(true);
  m_badge->setFont(small);
  m_badge->setStyleSheet(
      QStringLiteral("QLabel { background: #F44336; color: white; border-radius: 8px;"
                     " padding: 0px 4px; }"));
  row->addWidget(bellBox, 0, Qt::AlignVCenter);
  // Fills in the bell and badge just made; a bar built after a theme change would otherwise show
  // no count until the next change of it.
  updateBell();
  return bar;
}

platform::BottomBar* HomePage::buildBottomBar() {
  const bool dark = isDarkModeInForce();
  QList<platform::BottomBar::Item> items;
  if (m_controller) {
    for (int i = 0; i < m_controller->tabItems.size(); ++i) {
      const HomePageCon::TabItem& tab = m_controller->tabItems[i];
      items.append({AppIcons::glyph(tab.icon), tab.label, QString::fromLatin1(kTabNames[i])});
    }
  }
  platform::BottomBar::Looks looks;
  looks.iconFont = AppIcons::font(24);
  looks.labelFont = fontStyle15().font;
  looks.labelFont.setPixelSize(12);
  looks.background = dark ? AppColors::darkSurface() : QColor(Qt::white);
  looks.selected = dark ? AppColors::accent() : QColor(Qt::black);
  looks.unselected = QColor::fromRgba(AppColors::kGrey);
  looks.selectedPill = AppColors::accent();
  auto* bar = new platform::BottomBar(items, looks);
  QPointer<HomePage> self(this);
  connect(bar, &platform::BottomBar::tapped, this, [self](int index) {
    if (self) self->tabTapped(index);
  });
  return bar;
}

void HomePage::updateBell() {
  if (!m_bell || !m_badge) return;
  // A missing controller or notification controller counts as nothing unread, which gives the
  // plain bell and hides the badge.
  const int unread = m_controller && m_controller->notificationController
                         ? m_controller->notificationController->unreadCount()
                         : 0;
  m_bell->setText(
      AppIcons::glyph(unread < 1 ? AppIcons::kNotificationsNone : AppIcons::kNotificationsActive));
  m_badge->setVisible(unread >= 1);
  m_badge->setText(QString::number(unread));
  // The label must fit its new text before its width is read below.
  m_badge->adjustSize();
  // At least 16 wide, which with the height of 16 and the corner radius of 8 makes a single
  // digit's badge round. The right edge stays 2 from the box's edge: width 16 starts at 54 - 16 -
  // 2 = 36, width 25 at 27.
  const int width = qMax(16, m_badge->width());
  m_badge->setGeometry(m_badge->parentWidget()->width() - width - 2, 4, width, 16);
  m_badge->raise();
}

// Creates a new widget at each call, so whatever a tab must keep across rebuilds has to live in a
// controller. Index 2 has no case of its own and falls to the default, the home tiles.
QWidget* HomePage::tabContent(int index) {
  switch (index) {
    case 1: {
      // Registered the first time the tab shows, in this page's scope, so that the profile loads
      // once while the page lives.
      const platform::Registry::ScopeGuard scope(m_host.registry(), m_scope);
      AppHost* host = &m_host;
      return new UsersProfile(m_host,
                              m_host.registry().put<ProfileCon>([host] { return new ProfileCon(*host); }));
    }
    case 3: {
      QWidget* search = AdvanceSearchView::form(m_host, m_search);
      search->setObjectName(QStringLiteral("searchTab"));
      return search;
    }
    case 4:
      return new MorePage(m_host, m_controller);
    default:
      return new HomePages(m_host, m_controller);
  }
}

// Runs for a tab change, a controller update and a theme change alike, so the indicator colours
// are set again here as well. Without a controller it shows index 0.
void HomePage::rebuildBody() {
  const int index = m_controller ? m_controller->tabIndex() : 0;
  m_pull->setContent(tabContent(index));
  // The body is built after the bars: Tab goes through it between them, as the screen reads.
  platform::setReadingOrder({m_appBar, m_pull, m_bottomBar});
  m_pull->setIndicatorColors(AppColors::accent(),
                             isDarkModeInForce() ? AppColors::darkSurface() : QColor(Qt::white));
  if (m_bottomBar) m_bottomBar->setCurrentIndex(index);
}

// Each new bar is built first, takes the old one's place in the layout, and only then is the old
// one retired. buildAppBar also points m_bell and m_badge at the new widgets, so updateBell no
// longer reaches the old bar.
void HomePage::rebuildAll() {
  QWidget* oldBar = m_appBar;
  m_appBar = buildAppBar();
  m_layout->replaceWidget(oldBar, m_appBar);
  platform::retire(oldBar);
  platform::BottomBar* oldBottom = m_bottomBar;
  m_bottomBar = buildBottomBar();
  m_layout->replaceWidget(oldBottom, m_bottomBar);
  platform::retire(oldBottom);
  m_appBar->raise();
  // Last, because the reading order and the marked tab must be set on the new bars.
  rebuildBody();
}

void HomePage::tabTapped(int index) {
  if (!m_controller) return;
  if (index == 2) {
    // The report form takes the place of the whole stack, this page included.
    platform::Router* router = m_host.router();
    if (router && router->offAllNamed(QStringLiteral("/dailyreportform"))) return;
  }
  // Setting the index is enough, since its changed signal runs rebuildBody. The report tab gets
  // here too when there is no router or the form did not open.
  m_controller->tabIndex.set(index);
}
