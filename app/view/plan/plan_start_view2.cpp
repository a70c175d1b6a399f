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
  m_navigator = new platform::NestedNavigator(context, 1, std::move(tabs), QStringLiteral("/MyPlanView"));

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
}
