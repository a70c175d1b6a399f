#include "view/tasks/task_and_notes_view.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/design/myappbar.h"
#include "model/design/navigator_tabs.h"
#include "model/design/page_scaffold.h"
#include "view/tasks/notes_page_view.h"
#include "view/tasks/tasks_page_view.h"

#include "platform/state/nested_navigator.h"
#include "platform/state/page_context.h"

#include <QVBoxLayout>

namespace {
inline constexpr char16_t kTaskIcon = AppIcons::kTaskAlt;
inline constexpr char16_t kNoteIcon = 0xE06F;  // note
}  // namespace

QWidget* TaskAndNotesView::build(AppHost& host, platform::PageContext& context) {
  return new TaskAndNotesView(host, context);
}

TaskAndNotesView::TaskAndNotesView(AppHost& host, platform::PageContext& context) {
  setObjectName(QStringLiteral("taskAndNotesView"));
  AppHost* hostPtr = &host;

  platform::RouteTable tabs;
  tabs.add({QStringLiteral("/tasks"),
            [hostPtr](platform::PageContext& tab) { return TasksPageView::build(*hostPtr, tab); },
            platform::Transition::HorizontalSlide, 300});
  tabs.add({QStringLiteral("/notes"),
            [hostPtr](platform::PageContext& tab) { return NotesPageView::build(*hostPtr, tab); },
            platform::Transition::HorizontalSlide, 300});
  m_navigator = new platform::NestedNavigator(context, 1, std::move(tabs), QStringLiteral("/tasks"));

  const QList<NavigatorTab> entries{
      {QStringLiteral("Tasks"), kTaskIcon, QStringLiteral("/tasks"), QStringLiteral("tabTasks")},
      {QStringLiteral("Notes"), kNoteIcon, QStringLiteral("/notes"), QStringLiteral("tabNotes")}};
  QWidget* tabBar = navigatorTabs(m_navigator, entries);

  MyAppBar::Options bar;
  bar.bottom = tabBar;
  bar.height = 110;
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Tasks and Notes"), true, bar),
                        .body = m_navigator,
                        .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}
