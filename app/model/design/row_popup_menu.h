#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QPushButton;

// One entry of a row's pop-up menu: what it reports when chosen, its text (plain) and icon glyph;
// a destructive one has its icon and text in red. The icon takes `iconColor` when one is given,
// else the text's colour.
struct PopupMenuItem {
  QString id;
  QString text;
  char16_t icon = 0;
  bool destructive = false;
  QColor iconColor = {};
};

// The small menu a tap on a grid row opens at the tap: one entry per line, white (the dark surface
// in dark mode), rounded. Up and Down move between the entries, Enter or a click chooses, Escape or
// a click outside closes it. Chosen, it closes first and then runs `onChosen` with the entry's id.
// It deletes itself once closed.
//
// Object names: "rowPopupMenu", its entries "rowPopupMenu_" + id.
class RowPopupMenu : public QFrame {
  Q_OBJECT
 public:
  RowPopupMenu(QWidget* parent, const QList<PopupMenuItem>& items,
               std::function<void(const QString&)> onChosen);

  // Shows the menu with its top-left corner at `globalPos`, kept on the screen.
  void popup(QPoint globalPos);
  QList<QPushButton*> entries() const { return m_entries; }
  // Chooses the entry as a click on it does.
  void choose(const QString& id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QList<QPushButton*> m_entries;
  std::function<void(const QString&)> m_onChosen;
};
