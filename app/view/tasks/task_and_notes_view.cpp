/*
 * Builds a screen with two tabs whose pages live in a nested navigator below a shared app bar. The
 * route table says how each page is built, and the tab bar opens pages in the navigator by the
 * same route names. The navigator starts without a page; a later step opens "/tasks" if nothing
 * has been opened by then.
 */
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
#include "platform/state/page_parts.h"
#include "platform/state/router.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {
inline constexpr char16_t kTaskIcon = AppIcons::kTaskAlt;
inline constexpr char16_t kNoteIcon = 0xE06F;  // note
}  // namespace

QWidget* TaskAndNotesView::build(AppHost& host, platform::PageContext& context) {
  return new TaskAndNotesView(host, context);
}

TaskAndNotesView::TaskAndNotesView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("taskAndNotesView"));
  // The builders below run when a tab is opened, after this constructor has returned, so they hold
  // the host's address; the host must outlive the screen.
  AppHost* hostPtr = &host;

  platform::RouteTable tabs;
  tabs.add({QStringLiteral("/tasks"),
            [hostPtr](platform::PageContext& tab) { return TasksPageView::build(*hostPtr, tab); },
            platform::Transition::HorizontalSlide, 300});
  tabs.add({QStringLiteral("/notes"),
            [hostPtr](platform::PageContext& tab) { return NotesPageView::build(*hostPtr, tab); },
            platform::Transition::HorizontalSlide, 300});
  // The tasks tab is built and shown on a turn after the frame's (see below).
  m_navigator = new platform::NestedNavigator(context, 1, std::move(tabs), QString());

  // The routes named here must be the ones added to the table above, since a tab finds its page by
  // that name.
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

  // The frame, the tasks' calendar and both shows in the tap's turn took 14-20 ms. A tab chosen
  // meanwhile keeps its page.
  const QPointer<platform::NestedNavigator> navigator(m_navigator);
  platform::buildPartsLater(this, {[navigator] {
                              // An empty stack means that no tab has been opened yet. If the user
                              // was quicker and tapped "Notes", the stack is no longer empty and
                              // "/tasks" is not opened in its place. The navigator is checked
                              // first, as the screen may have closed before this step.
                              if (navigator && navigator->router().stackNames().isEmpty())
                                navigator->router().offAllNamed(QStringLiteral("/tasks"));
                            }});
}
