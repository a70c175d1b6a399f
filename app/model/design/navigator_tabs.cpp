#include "model/design/navigator_tabs.h"

#include "model/design/app_icons.h"

#include "platform/state/nested_navigator.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace {
// The icon before the caption, in the button's own font with the icon font named after its family:
// left to the system, the first icon of a session sent the font looking through every font
// installed for one that has it (7 to 17 ms in one turn).
void dressWithGlyph(QPushButton* tab, const NavigatorTab& entry) {
  QFont font = tab->font();
  font.setFamilies({font.family(), AppIcons::family()});
  tab->setFont(font);
  tab->setText(AppIcons::glyph(entry.icon) + QLatin1Char(' ') + entry.caption);
}
}  // namespace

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
    else if (entry.icon)
      dressWithGlyph(tab, entry);
    else
      tab->setText(entry.caption);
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
