/*
 * Pops up a two-action menu for a record row and decides which key presses may open it. mslRowMenu
 * ties the caller's callbacks to the actions and returns while the menu is still open; a private
 * proxy style recolours the deletion entry as it is painted. isRowMenuKey serves the keyboard: it
 * tests an event and supplies a position that can be passed on as the menu's `at`.
 */
#include "view/msl/msl_row_menu.h"

#include "model/design/app_icons.h"
#include "model/design/icon_button.h"
#include "model/theme/app_colors.h"

#include "platform/widgets/data_grid.h"

#include <QKeyEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTableView>

namespace {
// Draws the menu item reading `text` in the destructive red: the deletion.
class DestructiveItemStyle : public QProxyStyle {
 public:
  explicit DestructiveItemStyle(QString text) : m_text(std::move(text)) {}
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    // The match is on the exact text, so the string given to the style and the action's label must
    // stay equal; a shortcut or mnemonic added to the label would leave the entry in its ordinary
    // colour.
    if (element == CE_MenuItem && item && item->text == m_text) {
      // The option arrives const, so the colours go into a copy. HighlightedText is among them to
      // keep the entry red while it is selected.
      QStyleOptionMenuItem red(*item);
      for (QPalette::ColorRole role :
           {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText})
        red.palette.setColor(role, AppColors::destructiveRed());
      return QProxyStyle::drawControl(element, &red, painter, widget);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

 private:
  QString m_text;
};
}  // namespace

QMenu* mslRowMenu(QWidget* parent, const QString& prefix, std::function<void()> onEdit,
                  std::function<void()> onDelete, const QPoint& at) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(prefix + QStringLiteral("RowMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto* style = new DestructiveItemStyle(QStringLiteral("Delete"));
  // QWidget::setStyle takes no ownership; with the menu as parent, the style is freed along with
  // it.
  style->setParent(menu);
  menu->setStyle(style);
  QAction* edit = menu->addAction(fontIcon(AppIcons::kEdit, 20, parent->palette().text().color()),
                                  QStringLiteral("Edit"));
  edit->setObjectName(prefix + QStringLiteral("Edit"));
  QObject::connect(edit, &QAction::triggered, menu, std::move(onEdit));
  QAction* remove =
      menu->addAction(fontIcon(AppIcons::kDelete, 20, AppColors::destructiveRed()), QStringLiteral("Delete"));
  remove->setObjectName(prefix + QStringLiteral("Delete"));
  QObject::connect(remove, &QAction::triggered, menu, std::move(onDelete));
  menu->popup(at);
  return menu;
}

bool isRowMenuKey(platform::DataGrid* grid, QEvent* event, QPoint* at) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space && key != Qt::Key_Menu)
    return false;
  // Without a selected record the key is left to the caller, and `at` is untouched: it is written
  // only when the result is true.
  if (!grid->selectedRecord().isValid()) return false;
  *at = grid->keyboardMenuPosition();
  return true;
}
