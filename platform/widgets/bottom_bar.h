#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>
#include <QWidget>

class QHBoxLayout;

namespace platform {

// A bottom navigation bar: one item per destination, its icon (a glyph of an icon font) over its
// label, the selected item marked. A tap, or Space or Enter on the focused item, reports the item's
// index; the owner decides what is selected (setCurrentIndex), so a tap that leads elsewhere leaves
// the selection as it was.
class BottomBar : public QWidget {
  Q_OBJECT
 public:
  struct Item {
    QString glyph;
    QString label;
    QString objectName;  // of the item's button
  };
  struct Looks {
    QFont iconFont;  // the icon font, its pixel size the icons' size
    QFont labelFont;
    QColor background = Qt::white;
    QColor selected = Qt::black;
    QColor unselected = QColor(0x9E, 0x9E, 0x9E);
    QColor selectedPill = QColor(0xF1, 0xCC, 0xB3);  // behind the selected icon; invalid: none
    int height = 64;
  };

  explicit BottomBar(QList<Item> items, Looks looks, QWidget* parent = nullptr);

  int count() const { return int(m_buttons.size()); }
  int currentIndex() const { return m_current; }
  void setCurrentIndex(int index);
  QAbstractButton* button(int index) const { return m_buttons.value(index); }
  const Looks& looks() const { return m_looks; }
  void setLooks(const Looks& looks);

 signals:
  void tapped(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QAbstractButton*> m_buttons;
  Looks m_looks;
  int m_current = 0;
};

}  // namespace platform
