/*
 * Sets two list pages behind a tab bar, in a navigator nested inside this page. The route table
 * makes a page when its path is opened, and the tab entries name the same paths. The navigator
 * links the two: the tab bar is built on it and placed in the app bar, while the navigator itself
 * is the scaffold's body. Going back is handed to popToHome().
 */
#include "view/feedback/feedback_start.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/design/icon_button.h"
#include "model/design/myappbar.h"
#include "model/design/navigator_tabs.h"
#include "model/design/page_scaffold.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptheme.h"
#include "view/feedback/feedback_user_view.h"
#include "view/feedback/feedback_view.h"

#include "platform/state/nested_navigator.h"
#include "platform/state/page_context.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A tab: its icon (30) and its label, the chosen one bold over the indicator.
void dressTab(QPushButton* button, const NavigatorTab& tab) {
  // Read once, when the tab is dressed: the accent colour in dark mode, otherwise black. Icon and
  // style sheet both take it, so they match.
  const QColor color = isDarkModeInForce() ? AppColors::accent() : QColor(Qt::black);
  button->setText(tab.caption);
  button->setIcon(fontIcon(tab.icon, 30, color));
  button->setIconSize(QSize(30, 30));
  button->setMinimumHeight(44);
  // QString::arg replaces both %1 marks with the one colour, "#000000" for black. The transparent
  // border takes the same 3 pixels as the checked one, so choosing a tab colours the line without
  // moving the label.
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-bottom: 3px solid transparent;"
                                       " font-size: 15px; font-weight: normal; color: %1; padding: 4px; }"
                                       "QPushButton:checked { border-bottom-color: %1; font-weight: bold; }"
                                       "QPushButton:focus { background: rgba(0, 0, 0, 30); }")
                            .arg(color.name()));
}
}  // namespace

QWidget* FeedbackStart::build(AppHost& host, platform::PageContext& context) {
  return new FeedbackStart(host, context);
}

FeedbackStart::FeedbackStart(AppHost& host, platform::PageContext& context) {
  setObjectName(QStringLiteral("feedbackStart"));
  // The back handler and the route builders keep this plain pointer with no check, so the host
  // must outlive them.
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  // Both routes have to be added before the table is moved into the navigator, since `tabs` must
  // not be relied on after that. The start path given there has to be one of them.
  platform::RouteTable tabs;
  tabs.add({QStringLiteral("/FeedbackView"),
            [hostPtr](platform::PageContext& page) { return FeedbackView::build(*hostPtr, page); },
            platform::Transition::Fade, 300});
  tabs.add({QStringLiteral("/FeedbackUserView"),
            [hostPtr](platform::PageContext& page) { return FeedbackUserView::build(*hostPtr, page); },
            platform::Transition::HorizontalSlide, 300});
  m_navigator = new platform::NestedNavigator(context, 1, std::move(tabs), QStringLiteral("/FeedbackView"));

  // The third value of an entry is its route and must be spelled as in the table above.
  const QList<NavigatorTab> entries{{QStringLiteral("Feedback"), AppIcons::kFeedback,
                                     QStringLiteral("/FeedbackView"), QStringLiteral("feedbackTabAll")},
                                    {QStringLiteral("My Feedback"), AppIcons::kPerson,
                                     QStringLiteral("/FeedbackUserView"), QStringLiteral("feedbackTabOwn")}};
  QWidget* tabBar = navigatorTabs(m_navigator, entries, &dressTab);

  MyAppBar::Options bar;
  bar.bottom = tabBar;
  bar.height = 120;
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Feedback"), false, bar),
                                     .body = m_navigator,
                                     .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}
