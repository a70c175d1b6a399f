/*
 * Fills rows from the left, starts a new row when the next item would pass the width, and centres
 * each row. The height query and setGeometry() both go through arrange(), the first without
 * placing, so the height asked for matches the rows laid out.
 */
#include "model/design/centered_flow_layout.h"

#include <QWidget>

CenteredFlowLayout::CenteredFlowLayout(QWidget* parent, int spacing) : QLayout(parent), m_gap(spacing) {
  setContentsMargins(0, 0, 0, 0);
}

CenteredFlowLayout::~CenteredFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void CenteredFlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

QSize CenteredFlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : m_items) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int CenteredFlowLayout::arrange(const QRect& rect, bool place) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int y = area.y();
  int start = 0;
  while (start < m_items.size()) {
    // As many items as fit on this row.
    int end = start;
    int rowWidth = 0;
    int rowHeight = 0;
    while (end < m_items.size()) {
      const QSize hint = m_items[end]->sizeHint();
      const int next = rowWidth + (end > start ? m_gap : 0) + hint.width();
      // A row's first item is taken even if it is too wide, so the outer loop always moves on. At
      // width 100 and gap 10, items 40 wide give 40, then 90; the third would make 140 and wraps.
      if (end > start && next > area.width()) break;
      rowWidth = next;
      rowHeight = qMax(rowHeight, hint.height());
      ++end;
    }
    if (place) {
      int x = area.x() + qMax(0, (area.width() - rowWidth) / 2);
      for (int i = start; i < end; ++i) {
        const QSize hint = m_items[i]->sizeHint();
        m_items[i]->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + m_gap;
      }
    }
    y += rowHeight + m_gap;
    start = end;
  }
  // Every row added a gap below itself, so the last one is taken off.
  return m_items.isEmpty() ? 0 : y - m_gap - rect.y() + contentsMargins().bottom();
}
