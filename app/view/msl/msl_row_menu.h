#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QEvent;
class QMenu;
class QWidget;
namespace platform {
class DataGrid;
}

// The row menu of the MSL record lists: "Edit" with its icon, then "Delete" in red with a red
// icon, popped up at `at`; choosing neither does nothing. Object names: `<prefix>RowMenu`, with the
// actions `<prefix>Edit` and `<prefix>Delete`. The menu deletes itself when closed.
QMenu* mslRowMenu(QWidget* parent, const QString& prefix, std::function<void()> onEdit,
                  std::function<void()> onDelete, const QPoint& at);

// True for the keys that open the current row's menu from the keyboard (Enter, Space, the menu
// key), pressed in `grid`'s view; `at` then is where the grid opens a menu about its current row.
bool isRowMenuKey(platform::DataGrid* grid, QEvent* event, QPoint* at);
