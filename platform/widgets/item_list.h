#pragma once

#include "platform/widgets/item_rows.h"

#include <QAbstractListModel>
#include <QColor>
#include <QListView>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <vector>

class QScrollBar;

namespace platform {

class ItemRowDelegate;

// The text an item is shown with.
using ItemLabel = std::function<QString(const QVariant& item)>;
// A row of one's own; `selected` is the chosen item (single choice) or a ticked one. The row is drawn
// as a picture of the widget, so it shows state and takes no input of its own. All rows are as high
// as the first one.
using ItemRowView = std::function<QWidget*(const QVariant& item, bool selected)>;

// The text form of an item, which a search looks in: a text as it is, a number in digits, a record
// as "{key: value, ...}" and a list as "[a, b]", recursively; nothing reads "null".
QString dropdownItemText(const QVariant& item);

// The thin vertical scroll bar of the overlays' lists: a rounded thumb of the text's colour, faint.
void setThinScrollBar(QScrollBar* bar, const QColor& text);

// The rows of a list of outside data: the whole list and the rows shown of it (all, or those a
// search keeps), in list order. Labels and the lower-cased texts a search compares are worked out
// when first needed and kept for the list, so showing 20,000 items costs no text work and a
// keystroke only compares. Multiple choice ticks by the index in the whole list; single choice marks
// the chosen item.
class ItemListModel : public QAbstractListModel {
 public:
  enum Role { ItemRole = Qt::UserRole + 1, SelectedRole, SourceRole };
  using QAbstractListModel::QAbstractListModel;

  void setCheckable(bool checkable) { m_checkable = checkable; }
  void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
  void setChosenColor(const QColor& color) { m_chosenColor = color; }
  // A label function replaces the text form on the rows and is searched as well.
  void setList(QVariantList all, ItemLabel label);
  // The same over items read when a row needs them: the rows are not copied.
  void setRows(SharedRows all, ItemLabel label);
  // Keeps the rows whose text form, or else label, contains `needle` (lower-cased already); an
  // empty needle keeps every row.
  void filter(const QString& needle);
  // Works out the texts a search compares now rather than at the first search: a list that will be
  // searched pays for it when it is shown, not at the first keystroke.
  void prepareSearch();

  // Every item, shown or not (a copy of each when the rows are not a plain list).
  QVariantList all() const { return listOf(*m_all); }
  int sourceAt(int row) const { return m_rows[row]; }
  QVariant itemAtRow(int row) const { return itemAtSource(m_rows[row]); }
  QVariant itemAtSource(int source) const;
  QString labelAtRow(int row) const { return labelOf(m_rows[row]); }
  void setChosen(const QVariant& item);
  void tickWhere(const QVariantList& chosen);
  void toggleTicked(int source);
  QVariantList tickedItems() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Not user-checkable: a tap anywhere on the row ticks it, once.
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const QString& labelOf(int source) const;
  void refreshSource(int source);

  int count() const { return m_all->count(); }

  SharedRows m_all = rowsOf({});
  ItemLabel m_label;
  // Slots for the longest list shown yet; those of the current list's sources that hold a label
  // are listed, so that a new list forgets a few labels instead of writing over every slot.
  mutable std::vector<QString> m_labels;
  mutable std::vector<char> m_labelled;
  mutable std::vector<int> m_labelledSources;
  std::vector<QString> m_keys;       // the text forms, lower-cased; empty until the first search
  std::vector<QString> m_labelKeys;  // the labels, lower-cased, when there is a label function
  std::vector<char> m_ticked;
  std::vector<int> m_rows;
  int m_chosen = -1;
  bool m_checkable = false;
  Qt::Alignment m_alignment = Qt::AlignLeading;
  QColor m_chosenColor;
};

// The list both the searchable dropdowns and the autocomplete field show: a view over an
// ItemListModel that draws only the rows on screen, every row as high as the first, so a list of
// 20,000 items is laid out and drawn within a frame and every item stays reachable by scrolling.
// Text rows are the style's own (cut with an ellipsis, the whole text as a plain tooltip); a row view
// of the caller's is drawn from pictures of the widgets it builds, kept in a bounded cache. The
// highlighted row (the view's current one, when the owner selects it) is drawn on the highlight
// colour of setColors. While the list has the keyboard focus, the row the keys stand on (the
// current one, the first until they move) is outlined in the text colour.
class ItemListView : public QListView {
  Q_OBJECT
 public:
  explicit ItemListView(ItemListModel* model, QWidget* parent = nullptr);

  ItemListModel* itemModel() const { return m_model; }
  // Null: text rows.
  void setRowView(ItemRowView view);
  bool hasRowView() const { return bool(m_view); }
  // The list was replaced: the pictures and the measured height are of old rows.
  void forgetRows();
  // The text of the rows and the thin scroll bar drawn from it; the highlighted row's background.
  void setColors(const QColor& text, const QColor& highlight);
  // The surface under the rows. An opaque one lets a repaint of the rows stop at the list, however
  // costly the page under it is to draw; an invalid colour lets the page show through.
  void setBackground(const QColor& color);
  // The height of one row and of all the rows shown, up to `limit`.
  int rowHeight() const;
  int contentHeight(int limit) const;
  // Marks the row as highlighted and scrolls it into view; -1 marks none.
  void highlightRow(int row);
  int highlightedRow() const { return m_highlight; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void standOnARow();

  ItemListModel* m_model;
  ItemRowView m_view;
  QPointer<ItemRowDelegate> m_delegate;
  int m_highlight = -1;
};

}  // namespace platform
