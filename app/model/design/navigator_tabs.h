#pragma once

#include <QList>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;
namespace platform {
class NestedNavigator;
}

// One tab of a tabbed screen: its caption, its icon (a glyph of AppIcons; 0 for none), the route it
// opens on the screen's inner navigator and its object name.
struct NavigatorTab {
  QString caption;
  char16_t icon = 0;
  QString route;
  QString objectName;
};

// The row of a tabbed screen's tabs, for the app bar's bottom: checkable flat buttons, the first one
// chosen; a tap pushes the tab's route on `navigator`, a new page each time. Without `dress` a tab
// reads its icon's glyph and its caption; with it, `dress` gives each button its look.
QWidget* navigatorTabs(platform::NestedNavigator* navigator, const QList<NavigatorTab>& tabs,
                       const std::function<void(QPushButton*, const NavigatorTab&)>& dress = {});
