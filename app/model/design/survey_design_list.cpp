/*
 * Shows outside data as a list of SurveyDesign cards that can be tapped. The constructor wires up
 * the model, the row builder and the mouse signals; setItems and setRows then swap the data under
 * the same label function. Clicks and the Return, Enter and Space keys end in tapRow, while the
 * arrow, Home and End keys move the highlight that those keys act on.
 */
#include "model/design/survey_design_list.h"

#include "model/design/list_rows.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptheme.h"

#include <QKeyEvent>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSurveyList, "velmora.surveylist")

SurveyDesignList::SurveyDesignList(platform::ItemLabel label, std::function<void(const QVariant& item)> onTap,
                                   QWidget* parent)
    : platform::ItemListView(new platform::ItemListModel, parent),
      m_label(std::move(label)),
      m_onTap(std::move(onTap)) {
  setObjectName(QStringLiteral("surveyDesignList"));
  // The model was created without a parent, so the list takes ownership here and deletes it with
  // itself.
  itemModel()->setParent(this);
  itemModel()->setList({}, m_label);
  setFocusPolicy(Qt::StrongFocus);
  // A copy for the lambda to hold by value, so that building a row does not reach back into this
  // object.
  platform::ItemLabel rowLabel = m_label;
  setRowView([rowLabel](const QVariant& item, bool) {
    return SurveyDesign(rowLabel ? rowLabel(item) : platform::dropdownItemText(item), {});
  });
  // The row reached with the keyboard stands out; a list without focus marks none.
  QColor highlight = AppColors::accent();
  highlight.setAlpha(110);
  setColors(isDarkModeInForce() ? QColor(Qt::white) : QColor(Qt::black), highlight);
  setCursor(Qt::PointingHandCursor);
  connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { tapRow(index.row()); });
  connect(this, &QListView::pressed, this, [this](const QModelIndex& index) { highlightRow(index.row()); });
}

void SurveyDesignList::setItems(QVariantList items) {
  itemModel()->setList(std::move(items), m_label);
  forgetRows();
}

void SurveyDesignList::setRows(platform::SharedRows rows) {
  itemModel()->setRows(std::move(rows), m_label);
  forgetRows();
}

void SurveyDesignList::tapRow(int row) {
  // A key press with no row highlighted passes -1, which stops here.
  if (row < 0 || row >= itemModel()->rowCount() || !m_onTap) return;
  // Held by value, so the item outlives a change of rows made by the action itself.
  const QVariant item = itemModel()->itemAtRow(row);
  // The caller's action runs inside a click or a key press: nothing it throws may leave it.
  try {
    m_onTap(item);
  } catch (const std::exception& error) {
    qCWarning(lcSurveyList) << "a row's action failed:" << error.what();
  }
}

void SurveyDesignList::keyPressEvent(QKeyEvent* event) {
  const int rows = itemModel()->rowCount();
  const int at = highlightedRow();
  switch (event->key()) {
    case Qt::Key_Down:
      // With no highlight (-1) this gives row 0; on the last of 5 rows, min(4, 5) stays at 4.
      if (rows > 0) highlightRow(std::min(rows - 1, at + 1));
      return;
    case Qt::Key_Up:
      if (rows > 0) highlightRow(std::max(0, at - 1));
      return;
    case Qt::Key_Home:
      if (rows > 0) highlightRow(0);
      return;
    case Qt::Key_End:
      if (rows > 0) highlightRow(rows - 1);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      tapRow(at);
      return;
    default:
      platform::ItemListView::keyPressEvent(event);
  }
}

void SurveyDesignList::focusInEvent(QFocusEvent* event) {
  platform::ItemListView::focusInEvent(event);
  // A row that is already highlighted keeps its place; otherwise the keyboard starts from the
  // first row.
  if (highlightedRow() < 0 && itemModel()->rowCount() > 0) highlightRow(0);
}

void SurveyDesignList::focusOutEvent(QFocusEvent* event) {
  platform::ItemListView::focusOutEvent(event);
  highlightRow(-1);
}
