#include "view/feedback/feedback_start.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/design/icon_button.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptheme.h"
#include "view/feedback/feedback_user_view.h"
#include "view/feedback/feedback_view.h"

#include "platform/state/nested_navigator.h"
#include "platform/state/page_context.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A tab: its icon over nothing but its label beside it, the chosen one bold over the indicator.
QPushButton* tab(const QString& caption, char16_t icon, const char* name) {
  const QColor color = isDarkModeInForce() ? AppColors::accent() : QColor(Qt::black);
  auto* button = new QPushButton(fontIcon(icon, 30, color), caption);
  button->setObjectName(QString::fromLatin1(name));
  button->setIconSize(QSize(30, 30));
  button->setCheckable(true);
  button->setFlat(true);
  button->setMinimumHeight(44);
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-bottom: 3px solid transparent;"
                                       " font-size: 15px; font-weight: normal; color: %1; padding: 4px; }"
                                       "QPushButton:checked { border-bottom-color: %1; font-weight: bold; }"
                                       "QPushButton:focus { background: rgba(0, 0, 0, 30); }")
                            .arg(color.name()));
  return button;
}
}  // namespace

QWidget* FeedbackStart::build(AppHost& host, platform::PageContext& context) {
  return new FeedbackStart(host, context);
}

FeedbackStart::FeedbackStart(AppHost& host, platform::PageContext& context) {
  setObjectName(QStringLiteral("feedbackStart"));
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  platform::RouteTable tabs;
  tabs.add({QStringLiteral("/FeedbackView"),
            [hostPtr](platform::PageContext& page) { return FeedbackView::build(*hostPtr, page); },
            platform::Transition::Fade, 300});
  tabs.add({QStringLiteral("/FeedbackUserView"),
            [hostPtr](platform::PageContext& page) { return FeedbackUserView::build(*hostPtr, page); },
            platform::Transition::HorizontalSlide, 300});
  m_navigator = new platform::NestedNavigator(context, 1, std::move(tabs), QStringLiteral("/FeedbackView"));

  auto* tabBar = new QWidget;
  auto* row = new QHBoxLayout(tabBar);
  row->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(tabBar);
  const QPointer<platform::NestedNavigator> navigator(m_navigator);
  struct Tab {
    const char* caption;
    char16_t icon;
    const char* route;
    const char* name;
  };
  const Tab entries[] = {{"Feedback", AppIcons::kFeedback, "/FeedbackView", "feedbackTabAll"},
                         {"My Feedback", AppIcons::kPerson, "/FeedbackUserView", "feedbackTabOwn"}};
  for (const Tab& entry : entries) {
    QPushButton* button = tab(QString::fromLatin1(entry.caption), entry.icon, entry.name);
    group->addButton(button);
    row->addWidget(button);
    const QString path = QString::fromLatin1(entry.route);
    connect(button, &QPushButton::clicked, this, [navigator, path] {
      if (navigator) platform::spawn("opening a feedback tab", navigator->router().toNamed(path));
    });
  }
  group->buttons().first()->setChecked(true);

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
