/*
 * Shows a list of variant items in a Qt list view, with search, one chosen item, ticks and rows
 * that may be drawn from the caller's widgets. Labels, search keys, ticks and the chosen item are
 * kept by source, the item's index in the full list, while m_rows maps each shown row to its
 * source, so filtering leaves them in place. A new list clears them, so the choice, the ticks and
 * the filter are set after it. The delegate asks the model through roles for an item, its state
 * and its source, and keeps the heights and pictures it makes.
 */
#include "platform/widgets/item_list.h"

#include "platform/widgets/plain_tooltip.h"
#include "platform/widgets/widget_care.h"

#include <QApplication>
#include <QBrush>
#include <QCache>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcItemList, "velmora.platform.itemlist")

namespace platform {

namespace {
constexpr int kRowPadding = 16;  // added to the height of a text row

// Takes a map or a hash, which share the key iterators used here. A map's entries come sorted by
// key, a hash's in no fixed order.
template <class Map>
QString recordText(const Map& map) {
  QStringList parts;
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    parts << it.key() + QStringLiteral(": ") + dropdownItemText(*it);
  return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}
}  // namespace

void setThinScrollBar(QScrollBar* bar, const QColor& text) {
  QColor thumb = text;
  thumb.setAlpha(90);
  // The alpha survives because the name is asked for as HexArgb: black text gives #5a000000, where
  // the default name would drop the alpha and make the thumb solid.
  bar->setStyleSheet(
      QStringLiteral("QScrollBar:vertical { width: 6px; background: transparent; margin: 0px; }"
                     " QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 24px; }"
                     " QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page"
                     " { height: 0px; background: transparent; }")
          .arg(thumb.name(QColor::HexArgb)));
}

// Calls itself for nested values: a map of a to 1 and b to a list of x and null reads {a: 1, b:
// [x, null]}. The search keys are made from this text, so field names and brackets are found by a
// search too.
QString dropdownItemText(const QVariant& item) {
  switch (item.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
      return QStringLiteral("null");
    case QMetaType::QVariantMap:
      return recordText(item.toMap());
    case QMetaType::QVariantHash:
      return recordText(item.toHash());
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
      QStringList parts;
      for (const QVariant& value : item.toList()) parts << dropdownItemText(value);
      return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    default:  // texts, numbers (whole ones in digits) and truth values
      return item.toString();
  }
}

// ---------------------------------------------------------------------------------------------------

void ItemListModel::setList(QVariantList all, ItemLabel label) {
  setRows(rowsOf(std::move(all)), std::move(label));
}

// The filter, the ticks and the chosen item go with the old list, since the indexes they hold
// would now stand for other items.
void ItemListModel::setRows(SharedRows all, ItemLabel label) {
  beginResetModel();
  // A null list becomes an empty one, so that m_all can be dereferenced without a check.
  m_all = all ? std::move(all) : rowsOf({});
  m_label = std::move(label);
  const size_t count = size_t(m_all->count());
  // Only the rows drawn so far have labels: those are forgotten, not every slot of the last list.
  for (const int source : m_labelledSources) {
    m_labels[size_t(source)] = QString();
    m_labelled[size_t(source)] = 0;
  }
  m_labelledSources.clear();
  // The label slots grow but never shrink, so the sources noted from a longer list still have
  // their slots when they are cleared above. After 500 items and then 20 there are still 500
  // slots.
  if (m_labels.size() < count) {
    m_labels.resize(count);
    m_labelled.resize(count, 0);
  }
  m_keys.clear();
  m_labelKeys.clear();
  m_ticked.assign(count, 0);
  m_rows.resize(count);
  for (size_t i = 0; i < count; ++i) m_rows[i] = int(i);
  m_chosen = -1;
  endResetModel();
}

// The needle has to be in lower case already, as the keys are: "Ab" finds nothing, even in an item
// that reads Ab. When items 1 and 3 of four match, m_rows becomes 1, 3, and row 1 then stands for
// source 3.
void ItemListModel::filter(const QString& needle) {
  beginResetModel();
  m_rows.clear();
  const int count = this->count();
  if (needle.isEmpty()) {
    m_rows.resize(size_t(count));
    for (int i = 0; i < count; ++i) m_rows[size_t(i)] = i;
  } else {
    prepareSearch();
    const bool labels = !m_labelKeys.empty();
    for (int i = 0; i < count; ++i)
      if (m_keys[size_t(i)].contains(needle) || (labels && m_labelKeys[size_t(i)].contains(needle)))
        m_rows.push_back(i);
  }
  endResetModel();
}

// Runs at the first search of a list, not when the list is set, and asks labelOf for every item
// when there is a label function, so a slow one is felt here.
void ItemListModel::prepareSearch() {
  const int count = this->count();
  if (m_keys.size() == size_t(count) && count > 0) return;  // done for this list
  m_keys.resize(size_t(count));
  // Without a label function the label is the item's own text, which m_keys holds already.
  m_labelKeys.assign(m_label ? size_t(count) : 0, QString());
  for (int i = 0; i < count; ++i) {
    m_keys[size_t(i)] = dropdownItemText(m_all->at(i)).toLower();
    if (m_label) m_labelKeys[size_t(i)] = labelOf(i).toLower();
  }
}

// The flag, not the string, tells whether a label was made, so an empty label is not made again at
// each call. The source must lie within the list. The reference points into m_labels: do not keep
// it past the next setRows.
const QString& ItemListModel::labelOf(int source) const {
  const size_t at = size_t(source);
  if (!m_labelled[at]) {
    const QVariant item = m_all->at(source);
    m_labels[at] = m_label ? m_label(item) : dropdownItemText(item);
    m_labelled[at] = 1;
    m_labelledSources.push_back(source);
  }
  return m_labels[at];
}

QVariant ItemListModel::itemAtSource(int source) const {
  return source >= 0 && source < count() ? m_all->at(source) : QVariant();
}

// The first equal item is chosen and later duplicates stay unmarked; an invalid item, or one not
// in the list, leaves nothing chosen. The old and the new row are both redrawn, and refreshSource
// passes over a -1.
void ItemListModel::setChosen(const QVariant& item) {
  const int old = m_chosen;
  m_chosen = -1;
  for (int i = 0, n = count(); item.isValid() && i < n && m_chosen < 0; ++i)
    if (m_all->at(i) == item) m_chosen = i;
  refreshSource(old);
  refreshSource(m_chosen);
}

// Compared by value, so each duplicate of a chosen item is ticked as well.
void ItemListModel::tickWhere(const QVariantList& chosen) {
  for (int i = 0, n = count(); i < n; ++i) m_ticked[size_t(i)] = chosen.contains(m_all->at(i)) ? 1 : 0;
  if (!m_rows.empty()) emit dataChanged(index(0), index(int(m_rows.size()) - 1));
}

void ItemListModel::toggleTicked(int source) {
  m_ticked[size_t(source)] = m_ticked[size_t(source)] ? 0 : 1;
  refreshSource(source);
}

// Goes through the full list, so ticked items hidden by the filter are included, in list order
// whatever the order of ticking.
QVariantList ItemListModel::tickedItems() const {
  QVariantList ticked;
  for (int i = 0, n = count(); i < n; ++i)
    if (m_ticked[size_t(i)]) ticked << m_all->at(i);
  return ticked;
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= int(m_rows.size())) return {};
  const int source = m_rows[size_t(index.row())];
  const bool chosen = source == m_chosen;
  switch (role) {
    case Qt::DisplayRole:
      return labelOf(source);
    case Qt::ToolTipRole:
      return plainToolTip(labelOf(source));
    case Qt::TextAlignmentRole:
      return int(m_alignment | Qt::AlignVCenter);
    // An invalid value, unlike Unchecked, means that no check box is drawn at all.
    case Qt::CheckStateRole:
      return m_checkable ? QVariant(int(m_ticked[size_t(source)] ? Qt::Checked : Qt::Unchecked)) : QVariant();
    case Qt::BackgroundRole:
      return chosen && m_chosenColor.isValid() ? QVariant(QBrush(m_chosenColor)) : QVariant();
    case ItemRole:
      return m_all->at(source);
    case SelectedRole:
      return m_checkable ? m_ticked[size_t(source)] != 0 : chosen;
    case SourceRole:
      return source;
    default:
      return {};
  }
}

// Rows are neither selectable nor user-checkable, so the view and the stock delegate change no
// state themselves; ticks change through toggleTicked and tickWhere.
Qt::ItemFlags ItemListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

// Takes a source and searches for its row, since m_rows maps the other way. A source the filter
// hides has no row to redraw.
void ItemListModel::refreshSource(int source) {
  const auto it = std::find(m_rows.cbegin(), m_rows.cend(), source);
  if (source < 0 || it == m_rows.cend()) return;
  const QModelIndex changed = index(int(it - m_rows.cbegin()));
  emit dataChanged(changed, changed);
}

// ---------------------------------------------------------------------------------------------------

// Draws the rows. Text rows are the style's own, all of one height. Rows of the caller's view are
// pictures of the widgets it builds, all as high as the first, drawn from a bounded cache: only the
// rows on screen are ever built.
class ItemRowDelegate : public QStyledItemDelegate {
 public:
  explicit ItemRowDelegate(ItemListView* list) : QStyledItemDelegate(list), m_list(list) {
    // Each picture is inserted at the default cost of 1, so at most 200 are kept and the least
    // recently used go first.
    m_pictures.setMaxCost(200);
  }
  void setView(ItemRowView view) {
    m_view = std::move(view);
    forget();
  }
  void forget() {
    m_viewHeight = -1;
    m_pictures.clear();
  }
  void setHighlight(const QColor& color) { m_highlight = color; }

  // As narrow as can be: the list gives every row the viewport's width, whatever the scroll bar
  // leaves of it, and a wider hint would widen the rows past it.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Comes before the look at m_viewHeight: a changed width resets that height, and the row is
    // then measured anew.
    const int width = rowWidth();
    if (!m_view) return {1, textRowHeight(option, index)};
    if (m_viewHeight < 0) {
      const std::unique_ptr<QWidget> row(build(index, width));
      m_viewHeight = row->height();
    }
    return {1, m_viewHeight};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& given, const QModelIndex& index) const override {
    // The row the keys stand on gets our own outline while the list has them: the style draws its
    // focus frame only after a Tab, and never on the rows of a caller's view.
    QStyleOptionViewItem option(given);
    option.state &= ~QStyle::State_HasFocus;
    const bool current = m_list->hasFocus() && m_list->currentIndex() == index;
    paintRow(painter, option, index);
    if (!current) return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(m_ink.isValid() ? m_ink : option.palette.color(QPalette::Text), 1.5, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option.rect).adjusted(2, 1.5, -2, -1.5), 6, 6);
    painter->restore();
  }
  void setInk(const QColor& color) { m_ink = color; }

 private:
  void paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // Filled first, so that the row's own background and contents lie over it.
    if (index.row() == m_list->highlightedRow() && m_highlight.isValid())
      painter->fillRect(option.rect, m_highlight);
    if (!m_view) return QStyledItemDelegate::paint(painter, option, index);
    // The style draws only the panel here, including the chosen row's colour, which
    // initStyleOption takes from BackgroundRole.
    QStyleOptionViewItem panel(option);
    initStyleOption(&panel, index);
    panel.text.clear();
    panel.features &= ~QStyleOptionViewItem::HasCheckIndicator;  // the caller's row shows the tick
    const QWidget* widget = panel.widget;
    (widget ? widget->style() : QApplication::style())
        ->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
    const quint64 key = keyOf(index);
    QPixmap* picture = m_pictures.object(key);
    if (!picture || picture->deviceIndependentSize().toSize() != option.rect.size()) {
      // Without the window's background: the row's own colours over the panel drawn above.
      const std::unique_ptr<QWidget> row(build(index, option.rect.width()));
      row->resize(option.rect.size());
      if (row->layout()) row->layout()->activate();
      const qreal ratio = m_list->devicePixelRatioF();
      // The picture has device pixels: a row of 300 by 40 at ratio 2 needs 600 by 80. With the
      // ratio set on it, its device independent size is 300 by 40 again, which the size test above
      // compares.
      picture = new QPixmap(row->size() * ratio);
      picture->setDevicePixelRatio(ratio);
      picture->fill(Qt::transparent);
      row->render(picture, QPoint(), QRegion(), QWidget::DrawChildren);
      // The cache owns the picture from here on. Its cost is far below the limit, so the insert
      // does not delete it before it is drawn below.
      m_pictures.insert(key, picture);
    }
    painter->drawPixmap(option.rect.topLeft(), *picture);
  }

  // One height for every text row, tall enough for Latin and Arabic script alike (a line in the
  // Arabic fallback font is taller), so the rows line up and a menu knows its height at once.
  int textRowHeight(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem sample(option);
    initStyleOption(&sample, index);
    // Measured again only when the font changes, so forget() can leave this height alone.
    if (m_textHeight > 0 && sample.font == m_textFont) return m_textHeight;
    sample.text = QStringLiteral("Ag \u0628\u063A\u062F\u0627\u062F");
    const QWidget* widget = sample.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    m_textFont = sample.font;
    m_textHeight =
        style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), widget).height() + kRowPadding;
    return m_textHeight;
  }
  int rowWidth() const {
    // The floor of 40 keeps rows from being built at no width before the view is laid out.
    const int width = qMax(40, m_list->viewport()->width());
    if (width != m_width) {  // pictures and heights of another width are of no use
      m_width = width;
      const_cast<ItemRowDelegate*>(this)->forget();
    }
    return width;
  }
  // The lowest bit is the selected state: source 5 has key 10 when plain and 11 when selected.
  // Built on the source, a key outlives filtering, but it says nothing of the item's contents:
  // when those change, forgetRows has to drop the pictures.
  static quint64 keyOf(const QModelIndex& index) {
    return (quint64(index.data(ItemListModel::SourceRole).toInt()) << 1) |
           (index.data(ItemListModel::SelectedRole).toBool() ? 1 : 0);
  }
  // The caller owns the returned widget, which is never null: where the view gives none, a label
  // with the row's text stands in.
  QWidget* build(const QModelIndex& index, int width) const {
    QWidget* row = nullptr;
    guarded(lcItemList(), "a row view", [&] {
      row = m_view(index.data(ItemListModel::ItemRole), index.data(ItemListModel::SelectedRole).toBool());
    });
    if (!row) {
      auto* label = new QLabel(index.data(Qt::DisplayRole).toString());
      label->setTextFormat(Qt::PlainText);
      row = label;
    }
    row->ensurePolished();
    // A widget without a layout may hint a height of -1, hence the minimum of 1.
    row->resize(width,
                qMax(1, row->hasHeightForWidth() ? row->heightForWidth(width) : row->sizeHint().height()));
    if (row->layout()) row->layout()->activate();
    return row;
  }

  ItemListView* m_list;
  ItemRowView m_view;
  QColor m_highlight;
  QColor m_ink;
  mutable int m_width = -1;
  mutable int m_textHeight = -1;
  mutable QFont m_textFont;
  mutable int m_viewHeight = -1;
  mutable QCache<quint64, QPixmap> m_pictures;
};

// ---------------------------------------------------------------------------------------------------

ItemListView::ItemListView(ItemListModel* model, QWidget* parent) : QListView(parent), m_model(model) {
  setFrameShape(QFrame::NoFrame);
  // What is chosen or ticked is the model's state, so Qt's own selection is off.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setUniformItemSizes(true);  // laid out from one row's height, however long the list
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  viewport()->setAutoFillBackground(false);
  setModel(model);
  m_delegate = new ItemRowDelegate(this);
  setItemDelegate(m_delegate);
  // Connected after setModel, so the view's own reset has already dropped the current index when
  // this runs, and standOnARow picks the first row of the new or filtered rows. The highlight is a
  // row number and would point at another item.
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    m_highlight = -1;
    if (hasFocus()) standOnARow();
  });
  connect(model, &QAbstractItemModel::layoutChanged, this, [this] {
    if (hasFocus()) standOnARow();
  });
}

// The keys always stand on a row while the list has them, from the moment it gets them: the first
// row until the user moves, so that Space and Enter act at once and the mark shows where.
void ItemListView::standOnARow() {
  if (currentIndex().isValid() || m_model->rowCount() == 0) return;
  selectionModel()->setCurrentIndex(m_model->index(0), QItemSelectionModel::NoUpdate);
}

void ItemListView::focusInEvent(QFocusEvent* event) {
  QListView::focusInEvent(event);
  standOnARow();
  viewport()->update();
}

void ItemListView::focusOutEvent(QFocusEvent* event) {
  QListView::focusOutEvent(event);
  viewport()->update();
}

// An empty view brings the text rows back. The layout is scheduled because the row height may
// differ.
void ItemListView::setRowView(ItemRowView view) {
  m_view = view;
  m_delegate->setView(std::move(view));
  scheduleDelayedItemsLayout();
}

void ItemListView::forgetRows() {
  m_delegate->forget();
  scheduleDelayedItemsLayout();
}

void ItemListView::setColors(const QColor& text, const QColor& highlight) {
  m_delegate->setHighlight(highlight);
  m_delegate->setInk(text);
  setThinScrollBar(verticalScrollBar(), text);
  viewport()->update();
}

// Only an opaque colour is filled in; with a translucent or invalid one the viewport lets what
// lies behind show through.
void ItemListView::setBackground(const QColor& color) {
  QPalette palette = viewport()->palette();
  if (color.isValid()) palette.setColor(QPalette::Base, color);
  viewport()->setPalette(palette);
  viewport()->setAutoFillBackground(color.isValid() && color.alpha() == 255);
}

int ItemListView::rowHeight() const { return m_model->rowCount() > 0 ? sizeHintForRow(0) : 0; }

// Multiplied in 64 bits, as a very long list would overflow an int before the limit applies. Ten
// rows of 36 make 360, which a limit of 300 cuts to 300.
int ItemListView::contentHeight(int limit) const {
  const qint64 rows = m_model->rowCount();
  return int(qMin<qint64>(rows * rowHeight(), limit));
}

// A row out of range takes the highlight away. Only the old and the new row are redrawn, and
// asking for the same row again does nothing, not even scroll back to it.
void ItemListView::highlightRow(int row) {
  const int old = highlightedRow();
  const int next = row >= 0 && row < m_model->rowCount() ? row : -1;
  if (old == next) return;
  m_highlight = next;
  if (old >= 0) update(m_model->index(old));
  if (next < 0) return;
  const QModelIndex index = m_model->index(next);
  update(index);
  scrollTo(index);
}

}  // namespace platform
