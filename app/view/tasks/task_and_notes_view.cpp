#include "view/tasks/task_and_notes_view.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "view/tasks/notes_page_view.h"
#include "view/tasks/tasks_page_view.h"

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
inline constexpr char16_t kTaskIcon = AppIcons::kTaskAlt;
inline constexpr char16_t kNoteIcon = 0xE06F;  // note
}  // namespace

QWidget* TaskAndNotesView::build(AppHost& host, platform::PageContext& context) {
  return new TaskAndNotesView(host, context);
}

TaskAndNotesView::TaskAndNotesView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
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
  const Tab entries[] = {{"Tasks", kTaskIcon, "/tasks", "tabTasks"},
                         {"Notes", kNoteIcon, "/notes", "tabNotes"}};
  for (const Tab& entry : entries) {
    auto* tab =
        new QPushButton(AppIcons::glyph(entry.icon) + QLatin1Char(' ') + QString::fromLatin1(entry.caption));
    tab->setObjectName(QString::fromLatin1(entry.name));
    tab->setCheckable(true);
    tab->setFlat(true);
    group->addButton(tab);
    row->addWidget(tab);
    const QString path = QString::fromLatin1(entry.route);
    connect(tab, &QPushButton::clicked, this, [navigator, path] {
      if (navigator) platform::spawn("opening a tasks tab", navigator->router().toNamed(path));
    });
  }
  group->buttons().first()->setChecked(true);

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
