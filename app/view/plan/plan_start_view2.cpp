#include "view/plan/plan_start_view2.h"

#include "app_host.h"
#include "control/plan/new_plan_con.h"
#include "model/design/app_icons.h"
#include "model/design/myappbar.h"
#include "model/design/navigator_tabs.h"
#include "model/design/page_scaffold.h"
#include "model/function/page_actions.h"
#include "view/page_controller.h"
#include "view/plan/plan_calendar_page.h"

#include "platform/state/nested_navigator.h"
#include "platform/state/page_context.h"
#include "platform/state/page_parts.h"
#include "platform/state/router.h"

#include <QPointer>
#include <QVBoxLayout>

QWidget* PlanStartView2::build(AppHost& host, platform::PageContext& context) {
  return new PlanStartView2(host, context);
}

PlanStartView2::PlanStartView2(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("planStartView2"));
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });
  // Registered here, so that both tabs share it for as long as the screen is shown.
  pageController<NewPlanCon>(host, context);

  platform::RouteTable tabs;
  tabs.add({QStringLiteral("/MyPlanView"),
            [hostPtr](platform::PageContext& tab) { return MyPlanView::build(*hostPtr, tab); },
            platform::Transition::Default, 0});
  tabs.add({QStringLiteral("/TeamPlanView"),
            [hostPtr](platform::PageContext& tab) { return TeamPlanView::build(*hostPtr, tab); },
            platform::Transition::Default, 0});
  // Empty at first: its first page, the month calendar, is built two turns after this frame (see
  // below).
  m_navigator = new platform::NestedNavigator(context, 1, std::move(tabs), QString());

  // The icons of the weekly plans' tiles of the same names.
  const QList<NavigatorTab> entries{{QStringLiteral("My Plan"), AppIcons::kPerson,
                                     QStringLiteral("/MyPlanView"), QStringLiteral("planTabMy")},
                                    {QStringLiteral("Team Plan"), AppIcons::kGroups,
                                     QStringLiteral("/TeamPlanView"), QStringLiteral("planTabTeam")}};
  QWidget* tabBar = navigatorTabs(m_navigator, entries);

  MyAppBar::Options bar;
  bar.bottom = tabBar;
  bar.height = 110;
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Plan"), false, bar),
                                     .body = m_navigator,
                                     .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);

  // The first tab's page is built and shown on a turn after the frame's: the frame, the calendar
  // and both shows in the tap's turn took 40-65 ms with long lists. A tab chosen meanwhile keeps
  // its page.
  const QPointer<platform::NestedNavigator> navigator(m_navigator);
  platform::buildPartsLater(this, {[navigator] {
                              if (navigator && navigator->router().stackNames().isEmpty())
                                navigator->router().offAllNamed(QStringLiteral("/MyPlanView"));
                            }});
}
