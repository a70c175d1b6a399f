#pragma once

#include <QLayout>
#include <QList>

// Rows of items, each row centred, `spacing` apart both ways; as tall as its width needs. The tiles
// of the home screen and of the MSL hub flow so, wrapping onto further rows in a narrow window.
class CenteredFlowLayout : public QLayout {
 public:
  CenteredFlowLayout(QWidget* parent, int spacing);
  ~CenteredFlowLayout() override;

  void addItem(QLayoutItem* item) override { m_items.append(item); }
  int count() const override { return int(m_items.size()); }
  QLayoutItem* itemAt(int index) const override { return m_items.value(index); }
  QLayoutItem* takeAt(int index) override {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
  void setGeometry(const QRect& rect) override;
  QSize sizeHint() const override { return minimumSize(); }
  QSize minimumSize() const override;

 private:
  int arrange(const QRect& rect, bool place) const;

  QList<QLayoutItem*> m_items;
  int m_gap;
};
