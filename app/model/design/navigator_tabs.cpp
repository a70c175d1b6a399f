#include "model/design/navigator_tabs.h"

#include "model/design/app_icons.h"

#include "platform/state/nested_navigator.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

QWidget* navigatorTabs(platform::NestedNavigator* navigator, const QList<NavigatorTab>& tabs,
                       const std::function<void(QPushButton*, const NavigatorTab&)>& dress) {
  auto* bar = new QWidget;
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(bar);
  const QPointer<platform::NestedNavigator> guarded(navigator);
  for (const NavigatorTab& entry : tabs) {
    auto* tab = new QPushButton;
    tab->setObjectName(entry.objectName);
    tab->setCheckable(true);
    tab->setFlat(true);
    if (dress)
      dress(tab, entry);
    else
      tab->setText(entry.icon ? AppIcons::glyph(entry.icon) + QLatin1Char(' ') + entry.caption
                              : entry.caption);
    group->addButton(tab);
    row->addWidget(tab);
    const QString path = entry.route;
    QObject::connect(tab, &QPushButton::clicked, bar, [guarded, path] {
      if (guarded) platform::spawn("opening a tab", guarded->router().toNamed(path));
    });
  }
  if (!group->buttons().isEmpty()) group->buttons().first()->setChecked(true);
  return bar;
}
