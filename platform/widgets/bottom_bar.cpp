/*
 * Builds a row of self-painted buttons from a list of items and keeps one of them marked. The
 * buttons have no looks of their own: they read them through a pointer to the bar each time they
 * measure or paint, so a change of looks needs just a new layout and a repaint. A click travels up
 * as tapped() with the item's index, while the mark travels down from setCurrentIndex() to every
 * button.
 */
#include "platform/widgets/bottom_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {
// One destination: the icon, with a pill behind it while selected, over the label.
class BottomBarButton : public QAbstractButton {
 public:
  BottomBarButton(const BottomBar::Item& item, const BottomBar* bar) : m_item(item), m_bar(bar) {
    setObjectName(item.objectName);
    setText(item.label);
    setAccessibleName(item.label);
    setCursor(Qt::PointingHandCursor);
    // The Tab key reaches the button but a click does not move the focus to it, so a tap leaves no
    // dotted frame behind.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

  void setSelected(bool selected) {
    m_selected = selected;
    update();
  }
  bool isSelected() const { return m_selected; }

  QSize sizeHint() const override {
    const BottomBar::Looks& looks = m_bar->looks();
    // A short label still gets 64 pixels, plus 12 of padding: a label 40 wide asks for 76, one 90
    // wide for 102.
    const int width = qMax(QFontMetrics(looks.labelFont).horizontalAdvance(m_item.label), 64) + 12;
    return {width, looks.height};
  }

 protected:
  // Enter opens the tab as Space does: a tab is a button to a desktop user (Qt's own button takes
  // Space alone).
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the number pad carries KeypadModifier, so that one is let through; with Ctrl, Alt
    // or Shift held the key goes to the base class.
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
      event->accept();
      // A held key is swallowed but clicks once.
      if (!event->isAutoRepeat()) click();
      return;
    }
    QAbstractButton::keyPressEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    const BottomBar::Looks& looks = m_bar->looks();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = m_selected ? looks.selected : looks.unselected;
    const int iconSize = looks.iconFont.pixelSize() > 0 ? looks.iconFont.pixelSize() : 24;
    const int labelHeight = QFontMetrics(looks.labelFont).height();
    // Centres the pill (icon plus 8), a gap of 4 and the label. With height 64, icon 24 and label
    // 16, top is 6: the pill spans 6 to 38 and the label starts at 42.
    const int top = (height() - iconSize - 8 - labelHeight - 4) / 2;
    const QRectF iconBox(0, top + 4, width(), iconSize);
    if (m_selected && looks.selectedPill.isValid()) {
      const QRectF pill(width() / 2.0 - iconSize, top, iconSize * 2.0, iconSize + 8.0);
      QPainterPath path;
      path.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
      painter.fillPath(path, looks.selectedPill);
    }
    if (hasFocus()) {
      painter.setPen(QPen(looks.unselected, 1, Qt::DotLine));
      painter.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 6, 6);
    }
    painter.setPen(m_selected && looks.selectedPill.isValid() ? QColor(Qt::black) : ink);
    painter.setFont(looks.iconFont);
    painter.drawText(iconBox, Qt::AlignCenter, m_item.glyph);
    painter.setPen(ink);
    QFont label = looks.labelFont;
    label.setBold(m_selected);
    painter.setFont(label);
    painter.drawText(QRectF(0, top + iconSize + 12, width(), labelHeight), Qt::AlignCenter, m_item.label);
  }

 private:
  BottomBar::Item m_item;
  const BottomBar* m_bar;
  bool m_selected = false;
};
}  // namespace

BottomBar::BottomBar(QList<Item> items, Looks looks, QWidget* parent)
    : QWidget(parent), m_looks(std::move(looks)) {
  setObjectName(QStringLiteral("bottomBar"));
  setFixedHeight(m_looks.height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 0, 4, 0);
  row->setSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new BottomBarButton(items[i], this);
    connect(button, &QAbstractButton::clicked, this, [this, i] { emit tapped(i); });
    row->addWidget(button);
    m_buttons << button;
  }
  setCurrentIndex(0);
}

void BottomBar::setCurrentIndex(int index) {
  m_current = index;
  // The cast holds because the constructor puts nothing but BottomBarButton in the list. An index
  // outside the list leaves no button marked.
  for (int i = 0; i < m_buttons.size(); ++i)
    static_cast<BottomBarButton*>(m_buttons[i])->setSelected(i == index);
}

void BottomBar::setLooks(const Looks& looks) {
  m_looks = looks;
  setFixedHeight(m_looks.height);
  for (QAbstractButton* button : std::as_const(m_buttons)) {
    // The size hint depends on the label font and the height, so the layout has to ask for it
    // again.
    button->updateGeometry();
    button->update();
  }
  update();
}

void BottomBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), m_looks.background);
  // A hairline between the page and the bar.
  QColor line = m_looks.unselected;
  line.setAlpha(60);
  painter.fillRect(QRect(0, 0, width(), 1), line);
}

}  // namespace platform
