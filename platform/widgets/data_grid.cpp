#include "platform/widgets/data_grid.h"

#include "platform/tasks/next_turn.h"
#include "platform/tasks/on_worker.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QApplication>
#include <QCache>
#include <QHash>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcDataGrid, "velmora.datagrid")

namespace platform {

namespace {
// Caller-given functions run inside paint and event handlers: a failure is logged and shown as an
// empty value, never thrown through Qt.
template <class R, class F>
R guarded(const char* what, R fallback, F&& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    qCWarning(lcDataGrid) << what << "failed:" << e.what();
  } catch (...) {
    qCWarning(lcDataGrid) << what << "failed";
  }
  return fallback;
}

QColor blend(const QColor& a, const QColor& b, qreal share) {
  return QColor::fromRgbF(a.redF() * share + b.redF() * (1 - share),
                          a.greenF() * share + b.greenF() * (1 - share),
                          a.blueF() * share + b.blueF() * (1 - share));
}

constexpr int kActionSpacing = 6;
constexpr int kIconSize = 16;
}  // namespace

// ---------------------------------------------------------------------------------------------------
// GridRows

struct GridRows::State {
  QVariantList records;
  GridFilter filter;
  std::vector<int> shown;        // source index of each row the filter keeps, in the server's order
  std::vector<int> rowOfSource;  // its row, -1 when the filter drops it
};

GridRows::GridRows() {
  static const std::shared_ptr<const State> none = std::make_shared<const State>();
  m_state = none;
}

GridRows GridRows::prepare(QVariantList records, GridFilter filter) {
  auto state = std::make_shared<State>();
  state->records = std::move(records);
  state->filter = std::move(filter);
  // Read through a const reference: a non-const access would copy a list shared with the caller's.
  const QVariantList& all = state->records;
  state->shown.reserve(size_t(all.size()));
  state->rowOfSource.assign(size_t(all.size()), -1);
  for (qsizetype i = 0; i < all.size(); ++i) {
    const bool keep = !state->filter || guarded("A grid filter", true, [&] { return state->filter(all[i]); });
    if (!keep) continue;
    state->rowOfSource[size_t(i)] = int(state->shown.size());
    state->shown.push_back(int(i));
  }
  GridRows rows;
  rows.m_state = std::move(state);
  return rows;
}

const QVariantList& GridRows::records() const { return m_state->records; }

// ---------------------------------------------------------------------------------------------------
// DataGridModel

struct DataGridModel::Keys {
  bool numeric = false;
  std::vector<int> rank;       // text: the record's place in collation order, equal texts equal
  std::vector<double> number;  // numeric: NaN where the value is no number
};

// What a column's keys are made from, copied for a worker: not the column itself, whose icons and
// painter belong to the UI thread.
struct DataGridModel::KeySource {
  std::function<QVariant(const QVariant& record)> value;
  std::function<QString(const QVariant& value)> text;
  bool numeric = false;
};

// The rows in a column's order; column -1 (no vectors) is the server's order.
struct DataGridModel::Order {
  int column = -1;
  Qt::SortOrder order = Qt::AscendingOrder;
  std::vector<int> sorted;
  std::vector<int> rowOfSource;
};

// What a worker made for what was asked; land() is told the generation it was asked at.
struct DataGridModel::Made {
  bool refiltered = false;
  GridRows rows;  // refiltered: the same records with the filter asked for
  int keysColumn = -1;
  quint64 keysGeneration = 0;
  KeysPtr keys;  // built for keysColumn, to be kept
  Order order;
};

namespace {
QVariant valueFrom(const std::function<QVariant(const QVariant&)>& value, const QVariant& record) {
  if (!value) return {};
  return guarded("A grid column's value", QVariant(), [&] { return value(record); });
}

QString textFrom(const std::function<QString(const QVariant&)>& text, const QVariant& value) {
  if (!text) return value.toString();
  return guarded("A grid cell's text", QString(), [&] { return text(value); });
}
}  // namespace

DataGridModel::DataGridModel(QObject* parent) : QAbstractTableModel(parent), m_collator(sortCollator()) {}

// A grid of a long list may hold the last reference to its records.
DataGridModel::~DataGridModel() {
  m_orderColumn = -1;
  releaseInBackground(std::exchange(m_rows, GridRows()), std::exchange(m_sorted, {}),
                      std::exchange(m_sortedRowOfSource, {}), std::exchange(m_keys, {}));
}

QCollator DataGridModel::sortCollator() {
  QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  return collator;
}

const std::vector<int>& DataGridModel::shown() const {
  return m_orderColumn >= 0 ? m_sorted : m_rows.m_state->shown;
}

const std::vector<int>& DataGridModel::rowOfSource() const {
  return m_orderColumn >= 0 ? m_sortedRowOfSource : m_rows.m_state->rowOfSource;
}

void DataGridModel::setColumns(QList<GridColumn> columns) {
  beginResetModel();
  m_columns = std::move(columns);
  resetSort();
  endResetModel();
  // A filter still being made keeps being made, for the same records.
  if (m_filterPending) orderAway();
}

void DataGridModel::setRows(QVariantList records) {
  setRows(GridRows::prepare(std::move(records), m_filter));
}

void DataGridModel::setRows(GridRows rows) {
  beginResetModel();
  takeRows(std::move(rows));
  m_filterPending = false;
  resetSort();
  endResetModel();
}

void DataGridModel::takeRows(GridRows rows) {
  GridRows old = std::exchange(m_rows, std::move(rows));
  if (!m_rows.m_state) m_rows = GridRows();
  m_filter = m_rows.m_state->filter;
  releaseInBackground(std::move(old));
}

void DataGridModel::setFilter(GridFilter filter) {
  m_filter = std::move(filter);
  refilter();
}

void DataGridModel::refilter() {
  if (isLong()) {
    m_filterPending = true;
    orderAway();
    return;
  }
  overtake();
  refilterHere();
}

void DataGridModel::refilterHere() {
  beginResetModel();
  // The same records: their sort keys stay good.
  takeRows(GridRows::prepare(m_rows.records(), m_filter));
  m_filterPending = false;
  setOrder(orderHere(m_sortColumn, m_sortOrder));
  endResetModel();
  emit refiltered();
}

void DataGridModel::overtake() {
  ++m_generation;
  m_pending = false;
}

// New rows or columns: the keys go, and the rows come in the server's order.
void DataGridModel::resetSort() {
  overtake();
  ++m_keysGeneration;
  m_sortAwaited = false;
  m_sortColumn = -1;
  m_sortOrder = Qt::AscendingOrder;
  m_orderColumn = -1;
  m_orderOrder = Qt::AscendingOrder;
  releaseInBackground(std::exchange(m_keys, std::vector<KeysPtr>(size_t(m_columns.size()))),
                      std::exchange(m_sorted, {}), std::exchange(m_sortedRowOfSource, {}));
}

void DataGridModel::sort(int column, Qt::SortOrder order) {
  if (column >= m_columns.size()) return;
  if (column < 0) {
    column = -1;
    order = Qt::AscendingOrder;
  }
  m_sortColumn = column;
  m_sortOrder = order;
  // The server's order needs no keys, and is at hand unless a filter is still being made.
  if (isLong() && (column >= 0 || m_filterPending)) {
    m_sortAwaited = true;
    orderAway();
    return;
  }
  overtake();
  m_sortAwaited = false;
  takeOrder(orderHere(column, order));
  emit sorted();
}

DataGridModel::KeySource DataGridModel::keySource(int column) const {
  const GridColumn& def = m_columns[column];
  return {def.value, def.cell.text, def.numeric};
}

DataGridModel::KeysPtr DataGridModel::makeKeys(const KeySource& source, const QVariantList& records,
                                               const QCollator& collator) {
  auto keys = std::make_shared<Keys>();
  keys->numeric = source.numeric;
  const qsizetype count = records.size();
  if (source.numeric) {
    keys->number.resize(count);
    for (qsizetype i = 0; i < count; ++i) {
      bool ok = false;
      const double number = valueFrom(source.value, records[i]).toDouble(&ok);
      keys->number[i] = ok ? number : std::numeric_limits<double>::quiet_NaN();
    }
    return keys;
  }
  // One collation key per record: comparing two keys is a byte comparison, where comparing two
  // strings through the collator would redo the collation at each of the n log n comparisons.
  // Sorted once into ranks, so every later sort on the column (each reversal) compares integers.
  std::vector<QCollatorSortKey> collation;
  collation.reserve(count);
  for (qsizetype i = 0; i < count; ++i)
    collation.push_back(collator.sortKey(textFrom(source.text, valueFrom(source.value, records[i]))));
  std::vector<int> order(count);
  for (qsizetype i = 0; i < count; ++i) order[i] = int(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return collation[a].compare(collation[b]) < 0; });
  keys->rank.resize(count);
  int rank = 0;
  for (qsizetype i = 0; i < count; ++i) {
    if (i > 0 && collation[order[i - 1]].compare(collation[order[i]]) != 0) ++rank;
    keys->rank[order[i]] = rank;
  }
  return keys;
}

DataGridModel::Order DataGridModel::orderOf(const GridRows& rows, const Keys& keys, int column,
                                            Qt::SortOrder direction) {
  Order order;
  order.column = column;
  order.order = direction;
  // From the server's order, so that equal keys keep it whatever the sort before.
  std::vector<int>& sorted = order.sorted;
  sorted = rows.m_state->shown;
  const bool descending = direction == Qt::DescendingOrder;
  if (keys.numeric) {
    // Values that are no number sort below every number.
    const auto less = [&keys](int a, int b) {
      const double x = keys.number[a];
      const double y = keys.number[b];
      if (std::isnan(x)) return !std::isnan(y);
      if (std::isnan(y)) return false;
      return x < y;
    };
    if (descending)
      std::stable_sort(sorted.begin(), sorted.end(), [&less](int a, int b) { return less(b, a); });
    else
      std::stable_sort(sorted.begin(), sorted.end(), less);
  } else {
    const auto& rank = keys.rank;
    if (descending)
      std::stable_sort(sorted.begin(), sorted.end(), [&rank](int a, int b) { return rank[b] < rank[a]; });
    else
      std::stable_sort(sorted.begin(), sorted.end(), [&rank](int a, int b) { return rank[a] < rank[b]; });
  }
  order.rowOfSource.assign(size_t(rows.size()), -1);
  for (size_t row = 0; row < sorted.size(); ++row) order.rowOfSource[sorted[row]] = int(row);
  return order;
}

DataGridModel::Order DataGridModel::orderHere(int column, Qt::SortOrder order) {
  if (column < 0) return {};
  KeysPtr& keys = m_keys[column];
  if (!keys) keys = makeKeys(keySource(column), m_rows.records(), m_collator);
  return orderOf(m_rows, *keys, column, order);
}

void DataGridModel::setOrder(Order order) {
  m_orderColumn = order.column;
  m_orderOrder = order.order;
  std::swap(m_sorted, order.sorted);
  std::swap(m_sortedRowOfSource, order.rowOfSource);
  if (!order.sorted.empty() || !order.rowOfSource.empty())
    releaseInBackground(std::move(order.sorted), std::move(order.rowOfSource));
}

void DataGridModel::takeOrder(Order order) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Persistent indexes (the selection, open editors) follow their records to the new rows.
  const QModelIndexList before = persistentIndexList();
  std::vector<int> sources;
  sources.reserve(before.size());
  for (const QModelIndex& index : before) sources.push_back(sourceIndex(index.row()));
  setOrder(std::move(order));
  QModelIndexList after;
  after.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i) {
    const int row = shownRow(sources[i]);
    after.append(row >= 0 ? index(row, before[i].column()) : QModelIndex());
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void DataGridModel::orderAway() {
  overtake();
  m_pending = true;
  const int column = m_sortColumn;
  // Everything the worker reads is its own: the rows (shared, never changed), the column's functions
  // (which read the record alone), the keys already built for the column.
  std::function<Made()> work =
      [rows = m_rows, filter = m_filter, refilter = m_filterPending, column, direction = m_sortOrder,
       source = column >= 0 ? keySource(column) : KeySource(),
       keys = column >= 0 ? m_keys[column] : KeysPtr(), keysGeneration = m_keysGeneration]() mutable {
        Made made;
        if (refilter) {
          made.refiltered = true;
          made.rows = GridRows::prepare(rows.records(), std::move(filter));
          rows = made.rows;
        }
        if (column < 0) return made;
        if (!keys) {
          keys = makeKeys(source, rows.records(), sortCollator());
          made.keysColumn = column;
          made.keysGeneration = keysGeneration;
          made.keys = keys;
        }
        made.order = orderOf(rows, *keys, column, direction);
        return made;
      };
  spawn("ordering a grid's rows on a worker", runAway(this, m_generation, std::move(work)));
}

QCoro::Task<> DataGridModel::runAway(QPointer<DataGridModel> self, quint64 generation,
                                     std::function<Made()> work) {
  std::optional<Made> made;
  try {
    QCoro::Task<Made> making = onWorker(std::move(work));
    // A worker quicker than the UI thread's way to the await would hand the rows back inside
    // sort(): they come on a later turn, always.
    const bool alreadyMade = making.isReady();
    made.emplace(co_await std::move(making));
    if (alreadyMade) co_await nextTurn();
  } catch (const std::exception& error) {
    qCWarning(lcDataGrid) << "ordering a grid's rows failed:" << error.what();
  } catch (...) {
    qCWarning(lcDataGrid) << "ordering a grid's rows failed";
  }
  if (self) {
    self->land(generation, std::move(made));
  } else if (made) {
    releaseInBackground(std::move(*made));
  }
}

void DataGridModel::land(quint64 generation, std::optional<Made> made) {
  // Keys built for the rows and columns there still are serve the next sort, whatever overtook
  // the one they were built for.
  if (made && made->keys && made->keysGeneration == m_keysGeneration &&
      size_t(made->keysColumn) < m_keys.size() && !m_keys[made->keysColumn])
    m_keys[made->keysColumn] = std::exchange(made->keys, {});
  if (generation != m_generation) {
    if (made) releaseInBackground(std::move(*made));
    return;
  }
  m_pending = false;
  if (!made) {
    // The worker failed (out of memory, most likely): made here instead, rather than never.
    if (m_filterPending)
      refilterHere();
    else
      takeOrder(orderHere(m_sortColumn, m_sortOrder));
  } else if (made->refiltered) {
    beginResetModel();
    takeRows(std::move(made->rows));
    m_filterPending = false;
    setOrder(std::move(made->order));
    endResetModel();
    emit refiltered();
  } else {
    takeOrder(std::move(made->order));
  }
  if (std::exchange(m_sortAwaited, false)) emit sorted();
}

QVariant DataGridModel::valueOf(int column, const QVariant& record) const {
  return valueFrom(m_columns[column].value, record);
}

QString DataGridModel::cellText(int column, const QVariant& record) const {
  if (column < 0 || column >= m_columns.size()) return {};
  return textFrom(m_columns[column].cell.text, valueOf(column, record));
}

QVariantList DataGridModel::shownRecordsInServerOrder() const {
  const QVariantList& all = m_rows.records();
  const std::vector<int>& kept = m_rows.m_state->shown;
  if (qsizetype(kept.size()) == all.size()) return all;
  QVariantList shownRecords;
  shownRecords.reserve(qsizetype(kept.size()));
  for (int source : kept) shownRecords.append(all[source]);
  return shownRecords;
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const int source = shown()[size_t(index.row())];
  const QVariant& record = records()[source];
  switch (role) {
    case Qt::DisplayRole:
      return cellText(index.column(), record);
    case Qt::TextAlignmentRole:
      return int(m_columns[index.column()].cell.alignment);
    case ValueRole:
      return valueOf(index.column(), record);
    case RecordRole:
      return record;
    case SourceIndexRole:
      return source;
    default:
      return {};
  }
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  if (section < 0 || section >= m_columns.size()) return {};
  if (role == Qt::DisplayRole) return m_columns[section].title;
  if (role == Qt::TextAlignmentRole) {
    const Qt::Alignment horizontal = m_columns[section].cell.alignment & Qt::AlignHorizontal_Mask;
    return int(horizontal | Qt::AlignVCenter);
  }
  return {};
}

// ---------------------------------------------------------------------------------------------------
// Summary rows: one small model of their own under the data, so they never sort with it.

class DataGrid::SummaryModel : public QAbstractTableModel {
 public:
  SummaryModel(const DataGridModel* grid, QObject* parent) : QAbstractTableModel(parent), m_grid(grid) {}

  void setRows(QList<GridSummaryRow> rows) {
    m_rows = std::move(rows);
    recompute();
  }
  bool isEmpty() const { return m_rows.isEmpty(); }

  void recompute() {
    beginResetModel();
    m_values.clear();
    m_columnCount = m_grid->columnCount();
    if (!m_rows.isEmpty()) {
      const QVariantList shown = m_grid->shownRecordsInServerOrder();
      for (const GridSummaryRow& row : std::as_const(m_rows)) {
        QVariantList values;
        for (int column = 0; column < m_columnCount; ++column)
          values.append(row ? guarded("A grid summary", QVariant(), [&] { return row(column, shown); })
                            : QVariant());
        m_values.append(values);
      }
    }
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(m_values.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : m_columnCount;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const QVariant& value = m_values[index.row()][index.column()];
    const QList<GridColumn>& columns = m_grid->columns();
    const GridCell* cell = index.column() < columns.size() ? &columns[index.column()].cell : nullptr;
    switch (role) {
      case Qt::DisplayRole:
        if (cell && cell->text)
          return guarded("A grid cell's text", QString(), [&] { return cell->text(value); });
        return value.toString();
      case Qt::TextAlignmentRole:
        return int(cell ? cell->alignment : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
      case Qt::FontRole: {
        QFont font = QApplication::font();
        font.setBold(true);
        return font;
      }
      case DataGridModel::ValueRole:
        return value;
      default:
        return {};
    }
  }

 private:
  const DataGridModel* m_grid;
  QList<GridSummaryRow> m_rows;
  QList<QVariantList> m_values;
  int m_columnCount = 0;
};

// ---------------------------------------------------------------------------------------------------
namespace {
// The texts that cells wrote, shaped, for each font and direction they were written in: a page
// step brings as many texts as cells on screen, each measured to fit its column and laid out
// (shaped) again to be drawn, and eliding shapes the whole text once more only to learn that it
// fits. Shaped once, a text is measured and drawn from its glyphs, and columns repeat their texts
// (a class, a region, a day), so one serves every row that shows it. Bounded: past its share, a
// font's text used longest ago gives its place to the new one (dropping them all at once when the
// share filled freed thousands of texts in one turn of a scroll through a long list), and the
// fonts themselves are few (plain, bold).
class ShapedTexts {
 public:
  struct Shaped {
    QStaticText text;
    qreal width = 0;
    qreal height = 0;  // the line's: the font's, or more
  };

  ShapedTexts() = default;
  ShapedTexts(const ShapedTexts&) = delete;
  ShapedTexts& operator=(const ShapedTexts&) = delete;
  // The grid goes with the screen: its thousands of texts are let go over the next turns.
  ~ShapedTexts() { Release::start(std::move(m_fonts)); }

  const Shaped& of(const QFont& font, qreal dpi, Qt::LayoutDirection direction, const QString& text) {
    Texts* texts = nullptr;
    for (const std::unique_ptr<Texts>& entry : m_fonts)
      if (entry->font == font && entry->dpi == dpi && entry->direction == direction) texts = entry.get();
    if (!texts) {
      if (m_fonts.size() >= kFonts) Release::start(std::exchange(m_fonts, {}));
      m_fonts.push_back(std::make_unique<Texts>(font, dpi, direction));
      texts = m_fonts.back().get();
    }
    if (const Shaped* found = texts->of.object(text)) return *found;
    auto shaped = std::make_unique<Shaped>(Shaped{QStaticText(text)});
    shaped->text.setTextFormat(Qt::PlainText);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    shaped->text.setTextOption(option);
    shaped->text.prepare(QTransform(), font);
    shaped->width = shaped->text.size().width();
    shaped->height = std::max(shaped->text.size().height(), QFontMetricsF(font).height());
    // Kept until kTexts newer ones came (each text costs one), so the reference holds for the call.
    Shaped* kept = shaped.release();
    texts->of.insert(text, kept);
    return *kept;
  }

 private:
  static constexpr qsizetype kFonts = 4;
  static constexpr qsizetype kTexts = 4096;
  struct Texts {
    Texts(const QFont& font, qreal dpi, Qt::LayoutDirection direction)
        : font(font), dpi(dpi), direction(direction), of(kTexts) {}
    QFont font;
    qreal dpi = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QCache<QString, Shaped> of;
  };
  using Fonts = std::vector<std::unique_ptr<Texts>>;

  // Lets go of a grid's texts a few hundred a turn, the last of them when the program ends if
  // it ends first (all of a long list's at once were most of the turn that left its screen, 8 ms).
  class Release : public QObject {
   public:
    static void start(Fonts fonts) {
      qsizetype count = 0;
      for (const std::unique_ptr<Texts>& texts : fonts) count += texts->of.size();
      if (count <= kPiece || !QCoreApplication::instance()) return;
      auto* release = new Release(std::move(fonts));
      release->setParent(QCoreApplication::instance());
    }

   private:
    static constexpr qsizetype kPiece = 256;
    explicit Release(Fonts fonts) : m_fonts(std::move(fonts)) {
      auto* timer = new QTimer(this);
      connect(timer, &QTimer::timeout, this, &Release::piece);
      timer->start(0);
    }
    void piece() {
      while (!m_fonts.empty() && m_fonts.back()->of.isEmpty()) m_fonts.pop_back();
      if (m_fonts.empty()) {
        deleteLater();
        return;
      }
      QCache<QString, Shaped>& texts = m_fonts.back()->of;
      texts.setMaxCost(std::max<qsizetype>(0, texts.totalCost() - kPiece));
    }
    Fonts m_fonts;
  };

  Fonts m_fonts;
};

// Writes `text` in `content` with `alignment`, elided at its right when it does not fit. A text of
// several variants (U+009C between them) is left to the painter, which shows the one that fits.
void writeCell(QPainter* painter, ShapedTexts& shaped, const QRect& content, Qt::Alignment alignment,
               const QString& text) {
  const int flags = int(alignment) | Qt::TextSingleLine;
  if (text.contains(QChar(0x9c))) {
    painter->drawText(content, flags, text);
    return;
  }
  const QFontMetrics metrics = painter->fontMetrics();
  const ShapedTexts::Shaped& cell =
      shaped.of(painter->font(), metrics.fontDpi(), painter->layoutDirection(), text);
  if (cell.width > content.width()) {
    painter->drawText(content, flags, metrics.elidedText(text, Qt::ElideRight, content.width()));
    return;
  }
  const Qt::Alignment visual = QStyle::visualAlignment(painter->layoutDirection(), alignment);
  qreal x = content.left();
  if (visual & Qt::AlignRight)
    x = content.left() + content.width() - cell.width;
  else if (visual & Qt::AlignHCenter)
    x = content.left() + (content.width() - cell.width) / 2;
  // Centred on a whole pixel, as the painter centres a line.
  const qreal height = cell.height;
  qreal y = content.top() + std::ceil((content.height() - height) / 2);
  if (alignment & Qt::AlignTop)
    y = content.top();
  else if (alignment & Qt::AlignBottom)
    y = content.top() + content.height() - height;
  painter->drawStaticText(QPointF(x, y), cell.text);
}
}  // namespace

// The delegate: plain text with the column's alignment and padding, or its painter, or its action
// buttons; a horizontal line under each row (the views draw no grid of their own).

class GridDelegate : public QStyledItemDelegate {
 public:
  GridDelegate(const DataGridModel* grid, bool summary, QObject* parent)
      : QStyledItemDelegate(parent), m_grid(grid), m_summary(summary) {}

  std::function<void(const QString& action, const QModelIndex& index)> onAction;
  // True once after a tap that an action button took, so the tap is not also a row tap.
  bool takeConsumedTap() { return std::exchange(m_consumedTap, false); }
  // The view of the frozen columns, and how many it shows: a line goes down their edge.
  void setFrozenEdge(const QWidget* frozenView, int columns) { m_frozenEdges.insert(frozenView, columns); }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    opt.state &= ~QStyle::State_HasFocus;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The text is written below: without a check box or an icon the item is its panel alone (its
    // background, the selection), and laying the whole item out for it was a quarter of a grid's
    // paint. A panel with neither a background nor the selection is nothing to draw, and the
    // style's colours for it (Fusion works out its outlines and shades for every primitive) were a
    // tenth.
    if (opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration))
      style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    else if ((opt.state & QStyle::State_Selected) || opt.backgroundBrush.style() != Qt::NoBrush)
      style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const GridColumn* column = columnOf(index);
    QRect content = contentRect(column, opt.rect);
    // A summary line across the grid is written within the part on screen (that part never
    // scrolls sideways), so that a narrow window still shows it whole.
    const auto* table = qobject_cast<const QTableView*>(widget);
    if (m_summary && table && table->columnSpan(index.row(), index.column()) > 1)
      content = contentRect(column, opt.rect.intersected(table->viewport()->rect()));
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor ink = opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QFont font = opt.font;
    if (column && !m_summary && column->cell.bold) font.setBold(true);
    if (column && !m_summary && (!column->actions.isEmpty() || column->cell.paint)) {
      // The column's own painting may leave anything set: it is given a state of its own.
      painter->save();
      painter->setFont(font);
      painter->setPen(ink);
      if (!column->actions.isEmpty()) {
        paintActions(painter, opt, *column, content);
      } else {
        const QVariant value = index.data(DataGridModel::ValueRole);
        const QVariant record = index.data(DataGridModel::RecordRole);
        guarded("A grid cell's painter", 0, [&] {
          column->cell.paint(painter, content, value, record);
          return 0;
        });
      }
      painter->restore();
    } else {
      // A plain text sets only the font and the pen, and puts them back: saving the painter's
      // whole state for it was a tenth of a grid's paint.
      const QFont ownFont = painter->font();
      const QPen ownPen = painter->pen();
      painter->setFont(font);
      painter->setPen(ink);
      const Qt::Alignment alignment =
          column ? column->cell.alignment : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
      writeCell(painter, m_shaped, content, alignment, text);
      painter->setFont(ownFont);
      painter->setPen(ownPen);
    }

    // The grid's lines: one under each data row, one stronger above the summary rows, and one
    // down the edge of the frozen columns. Filled as rectangles a pixel wide, as a one-pixel pen
    // draws them without antialiasing: a pen's line goes to the raster engine a pixel at a time (a
    // sixth of a grid's paint).
    const QColor lines = opt.palette.color(QPalette::Text);
    const QColor base = opt.palette.color(QPalette::Base);
    const QRect& cell = opt.rect;
    if (m_summary && index.row() == 0)
      painter->fillRect(QRect(cell.left(), cell.top(), cell.width(), 1), blend(lines, base, 0.45));
    painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), blend(lines, base, 0.15));
    if (widget && m_frozenEdges.value(widget, -1) == index.column() + 1)
      painter->fillRect(QRect(cell.right(), cell.top(), 1, cell.height()), blend(lines, base, 0.3));
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const GridColumn* column = columnOf(index);
    const int padding = column ? std::max(0, column->cell.padding) : 8;
    // Measured as it will be drawn, and kept for the drawing.
    QFont font = opt.font;
    if (column && !m_summary && column->cell.bold) font.setBold(true);
    const Qt::LayoutDirection direction = opt.widget ? opt.widget->layoutDirection() : opt.direction;
    int width = opt.text.contains(QChar(0x9c))
                    ? QFontMetrics(font).horizontalAdvance(opt.text)
                    : int(std::ceil(m_shaped.of(font, opt.fontMetrics.fontDpi(), direction, opt.text).width));
    if (column && !m_summary && !column->actions.isEmpty()) {
      width = 0;
      for (const GridAction& action : column->actions)
        width += buttonWidth(action, opt.fontMetrics) + kActionSpacing;
      width -= kActionSpacing;
    }
    // One pixel more than the text so it is never elided by rounding.
    const int gap = column && !m_summary ? std::max(0, column->cell.gap) : 0;
    return {width + 2 * padding + gap + 1, opt.fontMetrics.height()};
  }

 protected:
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
    if (event->type() == QEvent::MouseButtonPress) m_consumedTap = false;
    const GridColumn* column = columnOf(index);
    if (event->type() == QEvent::MouseButtonRelease && column && !m_summary && !column->actions.isEmpty()) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QList<QRect> rects = actionRects(*column, contentRect(column, option.rect), option.fontMetrics);
      for (qsizetype i = 0; i < rects.size(); ++i) {
        if (mouse->button() == Qt::LeftButton && rects[i].contains(mouse->position().toPoint())) {
          m_consumedTap = true;
          if (onAction) onAction(column->actions[i].id, index);
          return true;
        }
      }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
  }

 private:
  const GridColumn* columnOf(const QModelIndex& index) const {
    const QList<GridColumn>& columns = m_grid->columns();
    return index.column() >= 0 && index.column() < columns.size() ? &columns[index.column()] : nullptr;
  }

  static QRect contentRect(const GridColumn* column, const QRect& cell) {
    const int padding = column ? std::max(0, column->cell.padding) : 8;
    return cell.adjusted(padding, 0, -padding, 0);
  }

  static int buttonWidth(const GridAction& action, const QFontMetrics& metrics) {
    int width = metrics.horizontalAdvance(action.text) + 16;
    if (!action.icon.isNull()) width += kIconSize + (action.text.isEmpty() ? 0 : 4);
    return width;
  }

  static QList<QRect> actionRects(const GridColumn& column, const QRect& content,
                                  const QFontMetrics& metrics) {
    QList<int> widths;
    int total = -kActionSpacing;
    for (const GridAction& action : column.actions) {
      widths.append(buttonWidth(action, metrics));
      total += widths.last() + kActionSpacing;
    }
    const int height = std::min(content.height() - 6, metrics.height() + 8);
    int x = content.left();
    const Qt::Alignment horizontal = column.cell.alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) x = content.left() + (content.width() - total) / 2;
    if (horizontal & Qt::AlignRight) x = content.right() + 1 - total;
    const int y = content.top() + (content.height() - height) / 2;
    QList<QRect> rects;
    for (const int width : std::as_const(widths)) {
      rects.append(QRect(x, y, width, height));
      x += width + kActionSpacing;
    }
    return rects;
  }

  void paintActions(QPainter* painter, const QStyleOptionViewItem& opt, const GridColumn& column,
                    const QRect& content) const {
    const QList<QRect> rects = actionRects(column, content, opt.fontMetrics);
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    for (qsizetype i = 0; i < rects.size(); ++i) {
      const GridAction& action = column.actions[i];
      QStyleOptionButton button;
      button.rect = rects[i];
      button.palette = opt.palette;
      button.state = QStyle::State_Enabled | QStyle::State_Raised;
      style->drawControl(QStyle::CE_PushButtonBevel, &button, painter, opt.widget);
      QRect inner = rects[i].adjusted(8, 0, -8, 0);
      if (!action.icon.isNull()) {
        const QRect iconRect(inner.left(), inner.top() + (inner.height() - kIconSize) / 2, kIconSize,
                             kIconSize);
        action.icon.paint(painter, iconRect);
        inner.setLeft(iconRect.right() + 5);
      }
      // Drawn as plain text: a push button's label would turn "&" into a mnemonic.
      painter->setPen(opt.palette.color(QPalette::ButtonText));
      painter->drawText(inner, Qt::AlignCenter | Qt::TextSingleLine, action.text);
    }
  }

  const DataGridModel* m_grid;
  bool m_summary;
  bool m_consumedTap = false;
  QHash<const QWidget*, int> m_frozenEdges;  // by frozen view; a view goes with its grid
  mutable ShapedTexts m_shaped;
};

// ---------------------------------------------------------------------------------------------------
// A table with its frozen leading columns: a second table laid over its left edge, on the same
// model, delegate and selection, showing only those columns and following its vertical scroll.

class GridTable : public QTableView {
 public:
  GridTable(const QString& name, const QString& frozenName, QWidget* parent)
      : QTableView(parent), m_frozen(new QTableView(this)) {
    setObjectName(name);
    m_frozen->setObjectName(frozenName);
  }

  void setUp(QAbstractItemModel* model, QAbstractItemDelegate* delegate, bool withHeader, bool selectable,
             int rowHeight) {
    for (QTableView* table : {static_cast<QTableView*>(this), m_frozen}) {
      table->setModel(model);
      table->setItemDelegate(delegate);
      table->setShowGrid(false);
      table->setWordWrap(false);
      table->setCornerButtonEnabled(false);
      table->setFrameShape(QFrame::NoFrame);
      table->setEditTriggers(QAbstractItemView::NoEditTriggers);
      // Tab moves on to the page's next control; the arrows move between the rows and cells.
      table->setTabKeyNavigation(false);
      table->setSelectionBehavior(QAbstractItemView::SelectRows);
      table->setSelectionMode(selectable ? QAbstractItemView::SingleSelection
                                         : QAbstractItemView::NoSelection);
      table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
      table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
      QHeaderView* rows = table->verticalHeader();
      rows->hide();
      rows->setMinimumSectionSize(1);
      rows->setSectionResizeMode(QHeaderView::Fixed);
      rows->setDefaultSectionSize(rowHeight);
      QHeaderView* header = table->horizontalHeader();
      header->setVisible(withHeader);
      header->setMinimumSectionSize(1);
      header->setSectionResizeMode(QHeaderView::Fixed);  // the grid fits the columns itself
      header->setStretchLastSection(false);
      header->setHighlightSections(false);
      header->setSectionsClickable(withHeader);
      header->setSortIndicatorShown(withHeader);
      header->setSortIndicator(-1, Qt::AscendingOrder);
    }
    QItemSelectionModel* own = m_frozen->selectionModel();
    m_frozen->setSelectionModel(selectionModel());
    delete own;
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->hide();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
            &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
      if (column < m_frozenCount) {
        m_frozen->setColumnWidth(column, size);
        placeFrozen();
      }
    });
  }

  QTableView* frozen() const { return m_frozen; }

  void setFrozenCount(int count) {
    m_frozenCount = std::max(0, count);
    applyFrozenColumns();
  }

  // Again after each reset of the model, which shows every column and resets the widths.
  void applyFrozenColumns() {
    const int columns = model() ? model()->columnCount() : 0;
    const int shown = std::min(m_frozenCount, columns);
    for (int column = 0; column < columns; ++column) {
      m_frozen->setColumnHidden(column, column >= shown);
      if (column < shown) m_frozen->setColumnWidth(column, columnWidth(column));
    }
    if (auto* delegate = dynamic_cast<GridDelegate*>(m_frozen->itemDelegate()))
      delegate->setFrozenEdge(m_frozen, shown);
    m_frozen->setVisible(shown > 0);
    if (shown > 0) m_frozen->raise();
    placeFrozen();
  }

  void placeFrozen() {
    if (m_frozenCount <= 0) return;
    const int columns = model() ? std::min(m_frozenCount, model()->columnCount()) : 0;
    int width = 0;
    for (int column = 0; column < columns; ++column) width += columnWidth(column);
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    const QRect area = viewport()->geometry();
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->setGeometry(area.x(), area.y() - header, std::min(width, area.width()), area.height() + header);
  }

  void setRightMargin(int margin) { setViewportMargins(0, 0, margin, 0); }

  QStyleOptionViewItem itemOption() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    return option;
  }

  // A cell in a frozen column scrolls the rows only; any other cell is brought out from under
  // the frozen columns.
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
    if (m_frozenCount <= 0 || !index.isValid()) {
      QTableView::scrollTo(index, hint);
      return;
    }
    const int keep = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < m_frozenCount) {
      horizontalScrollBar()->setValue(keep);
      return;
    }
    const int covered = m_frozen->isVisible() ? m_frozen->width() : 0;
    const QRect rect = visualRect(index);
    if (rect.left() < covered)
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (covered - rect.left()));
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QTableView::resizeEvent(event);
    placeFrozen();
  }

  void updateGeometries() override {
    QTableView::updateGeometries();
    placeFrozen();
  }

 private:
  QTableView* m_frozen;
  int m_frozenCount = 0;
};

// ---------------------------------------------------------------------------------------------------
// DataGrid

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent),
      m_model(new DataGridModel(this)),
      m_summaryModel(new SummaryModel(m_model, this)),
      m_delegate(new GridDelegate(m_model, false, this)),
      m_summaryDelegate(new GridDelegate(m_model, true, this)),
      m_view(new GridTable(QStringLiteral("dataGrid"), QStringLiteral("dataGridFrozen"), this)),
      m_summary(
          new GridTable(QStringLiteral("dataGridSummary"), QStringLiteral("dataGridSummaryFrozen"), this)) {
  const int rowHeight = fontMetrics().height() + 18;
  m_view->setUp(m_model, m_delegate, true, true, rowHeight);
  m_summary->setUp(m_summaryModel, m_summaryDelegate, false, false, rowHeight);
  m_summary->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_summary->setFocusPolicy(Qt::NoFocus);
  m_summary->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_view, 1);
  layout->addWidget(m_summary);

  m_delegate->onAction = [this](const QString& action, const QModelIndex& index) { onAction(action, index); };

  for (QTableView* table : {static_cast<QTableView*>(m_view), m_view->frozen()}) {
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::onHeaderTapped);
    connect(table, &QAbstractItemView::clicked, this, &DataGrid::onCellClicked);
    connect(table, &QAbstractItemView::doubleClicked, this, &DataGrid::onCellDoubleClicked);
  }
  // Connected after the views, so the headers have taken the reset when these run.
  connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::onViewReset);
  connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] { fitColumns(); });
  // A reset clears the selection: after a filter, the selected record stays selected while the
  // filter keeps it.
  connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
          [this] { m_selectedBeforeReset = selectedSourceIndex(); });
  connect(m_model, &DataGridModel::refiltered, this, [this] { reselect(m_selectedBeforeReset); });
  connect(m_model, &DataGridModel::sorted, this, [this] {
    if (!m_sortCall) emit sorted(m_model->sortColumn(), m_model->sortOrder());
  });
  connect(m_summaryModel, &QAbstractItemModel::modelReset, this, [this] {
    applySummarySpans();
    syncWidths();
    placeSummary();
  });
  connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    const int rowHeight = m_view->verticalHeader()->defaultSectionSize();
    if (m_view->verticalScrollBar()->value() / std::max(1, rowHeight) != m_fittedFirstRow) fitColumns();
  });
  connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int size) { m_summary->setColumnWidth(column, size); });
  // The summary scrolls sideways with the data (summary lines across the grid stay in place); its
  // viewport is kept as wide as the data's.
  connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int value) { m_summary->horizontalScrollBar()->setValue(m_summarySpanning ? 0 : value); });
  connect(m_summary->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    m_summary->horizontalScrollBar()->setValue(m_summarySpanning ? 0
                                                                 : m_view->horizontalScrollBar()->value());
  });
  // A drag on either header (the frozen one lies over the data's) sets the column's width; the
  // grid's own fitting and the frozen columns' copies of the widths are no drag.
  for (QTableView* table : {static_cast<QTableView*>(m_view), m_view->frozen()}) {
    connect(table->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this, table](int column, int, int size) {
              if (m_fitting || !m_resizable || QGuiApplication::mouseButtons() == Qt::NoButton) return;
              if (!m_userWidths.contains(column)) m_userWidths.append(column);
              if (table != m_view && m_view->columnWidth(column) != size)
                m_view->setColumnWidth(column, size);
            });
  }
  m_view->viewport()->installEventFilter(this);
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(QList<GridColumn> columns) {
  m_userWidths.clear();
  m_model->setColumns(std::move(columns));
}

void DataGrid::setColumnsResizable(bool resizable) {
  if (resizable == m_resizable) return;
  m_resizable = resizable;
  for (QTableView* table : {static_cast<QTableView*>(m_view), m_view->frozen()})
    table->horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive
                                                              : QHeaderView::Fixed);
  if (!resizable) m_userWidths.clear();
}

void DataGrid::setRows(QVariantList records) { m_model->setRows(std::move(records)); }

void DataGrid::setRows(GridRows rows) { m_model->setRows(std::move(rows)); }

void DataGrid::setFrozenColumns(int count) {
  m_frozenCount = std::max(0, count);
  m_view->setFrozenCount(m_frozenCount);
  m_summary->setFrozenCount(m_summarySpanning ? 0 : m_frozenCount);
  showSortIndicator();
}

void DataGrid::setSummaryRows(QList<GridSummaryRow> rows) { m_summaryModel->setRows(std::move(rows)); }

void DataGrid::setSummaryRowsSpanning(bool spanning) {
  m_summarySpanning = spanning;
  // A line across the grid has no frozen part: it would be drawn twice, once cut short.
  m_summary->setFrozenCount(spanning ? 0 : m_frozenCount);
  m_summary->horizontalScrollBar()->setValue(spanning ? 0 : m_view->horizontalScrollBar()->value());
  applySummarySpans();
  fitColumns();
}

void DataGrid::applySummarySpans() {
  m_summary->clearSpans();
  const int columns = m_summaryModel->columnCount();
  if (!m_summarySpanning || columns < 2) return;
  for (int row = 0; row < m_summaryModel->rowCount(); ++row) m_summary->setSpan(row, 0, 1, columns);
}

void DataGrid::setFilter(GridFilter filter) { m_model->setFilter(std::move(filter)); }

void DataGrid::refilter() { m_model->refilter(); }

void DataGrid::reselect(int sourceIndex) {
  const int row = m_model->shownRow(sourceIndex);
  if (row < 0) return;
  m_view->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataGrid::sortByColumn(int column, Qt::SortOrder order) {
  {
    const QScopedValueRollback<bool> telling(m_sortCall, true);
    m_model->sort(column, order);
  }
  showSortIndicator();
  emit sortChanged(m_model->sortColumn(), m_model->sortOrder());
  if (!m_model->rowsPending()) emit sorted(m_model->sortColumn(), m_model->sortOrder());
}

QPoint DataGrid::keyboardMenuPosition() const {
  const QModelIndex current = m_view->currentIndex();
  if (!current.isValid()) return {};
  m_view->scrollTo(current);
  // The cell may lie beyond the part of the row in view (a wide grid scrolled sideways).
  const QRect cell = m_view->visualRect(current);
  const QRect shown = m_view->viewport()->rect();
  const QPoint under(qBound(shown.left(), cell.left(), shown.right()),
                     qBound(shown.top(), cell.bottom() + 1, shown.bottom()));
  return m_view->viewport()->mapToGlobal(under);
}

QVariant DataGrid::selectedRecord() const { return m_model->records().value(selectedSourceIndex()); }

int DataGrid::selectedSourceIndex() const {
  const QModelIndexList rows = m_view->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : m_model->sourceIndex(rows.first().row());
}

QAbstractItemModel* DataGrid::summaryModel() const { return m_summaryModel; }
QTableView* DataGrid::view() const { return m_view; }
QTableView* DataGrid::frozenView() const { return m_view->frozen(); }
QTableView* DataGrid::summaryView() const { return m_summary; }
QTableView* DataGrid::frozenSummaryView() const { return m_summary->frozen(); }

// The slots below run caller code through the signals they emit: nothing thrown gets past them.
void DataGrid::onHeaderTapped(int column) {
  guarded("Sorting", 0, [&] {
    // The first tap on a header sorts ascending, each further tap on it reverses the order.
    const bool again = column == m_model->sortColumn() && m_model->sortOrder() == Qt::AscendingOrder;
    sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    return 0;
  });
}

void DataGrid::onCellClicked(const QModelIndex& index) {
  if (m_delegate->takeConsumedTap() || !index.isValid() || index.model() != m_model) return;
  guarded("A row tap", 0, [&] {
    emit rowTapped(index.row() + 1, m_model->recordAt(index.row()));
    return 0;
  });
}

void DataGrid::onCellDoubleClicked(const QModelIndex& index) {
  if (!index.isValid() || index.model() != m_model) return;
  guarded("A row action", 0, [&] {
    emit rowActivated(m_model->recordAt(index.row()), m_model->sourceIndex(index.row()));
    return 0;
  });
}

void DataGrid::onAction(const QString& action, const QModelIndex& index) {
  if (!index.isValid() || index.model() != m_model) return;
  guarded("A row action", 0, [&] {
    emit actionTriggered(action, m_model->recordAt(index.row()), m_model->sourceIndex(index.row()));
    return 0;
  });
}

void DataGrid::onViewReset() {
  m_view->applyFrozenColumns();
  showSortIndicator();
  refreshSummary();
  fitColumns();
}

void DataGrid::refreshSummary() {
  if (!m_summaryModel->isEmpty() || m_summaryModel->columnCount() != m_model->columnCount())
    m_summaryModel->recompute();
}

void DataGrid::showSortIndicator() {
  for (QTableView* table : {static_cast<QTableView*>(m_view), m_view->frozen()})
    table->horizontalHeader()->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
}

void DataGrid::syncWidths() {
  for (int column = 0; column < m_model->columnCount(); ++column)
    m_summary->setColumnWidth(column, m_view->columnWidth(column));
  m_summary->applyFrozenColumns();
}

void DataGrid::placeSummary() {
  const bool shown = m_summaryModel->rowCount() > 0 && m_summaryModel->columnCount() > 0;
  m_summary->setFixedHeight(m_summaryModel->rowCount() * m_summary->verticalHeader()->defaultSectionSize());
  m_summary->setVisible(shown);
  // Whatever stands right of the data's viewport (its vertical scroll bar) is left empty under it,
  // so both scroll sideways over the same range.
  const QRect area = m_view->viewport()->geometry();
  m_summary->setRightMargin(std::max(0, m_view->width() - area.right() - 1));
}

void DataGrid::fitColumns() {
  if (m_fitting) return;
  m_fitting = true;
  const int columns = m_model->columnCount();
  const int rowHeight = std::max(1, m_view->verticalHeader()->defaultSectionSize());
  // The rows in view, from the scroll position and the height of the table rather than from the
  // view's layout, which lags behind a reset.
  const int first = m_view->verticalScrollBar()->value() / rowHeight;
  const int last = std::min(m_model->rowCount() - 1, first + m_view->height() / rowHeight + 1);
  const QStyleOptionViewItem option = m_view->itemOption();
  QHeaderView* header = m_view->horizontalHeader();
  std::vector<int> widths(columns, 0);
  int total = 0;
  for (int column = 0; column < columns; ++column) {
    if (m_userWidths.contains(column)) {
      widths[column] = header->sectionSize(column);
      total += widths[column];
      continue;
    }
    int width = header->isHidden() ? 0 : header->sectionSizeHint(column);
    for (int row = first; row <= last; ++row)
      width = std::max(width, m_delegate->sizeHint(option, m_model->index(row, column)).width());
    for (int row = 0; !m_summarySpanning && row < m_summaryModel->rowCount(); ++row)
      width =
          std::max(width, m_summaryDelegate->sizeHint(option, m_summaryModel->index(row, column)).width());
    widths[column] = width;
    total += width;
  }
  // Room left over is shared out, so the grid fills its width.
  const int spare = m_view->viewport()->width() - total;
  const int fitted = columns - int(m_userWidths.size());
  if (spare > 0 && fitted > 0) {
    int last = -1;
    for (int column = 0; column < columns; ++column) {
      if (m_userWidths.contains(column)) continue;
      widths[column] += spare / fitted;
      last = column;
    }
    widths[last] += spare % fitted;
  }
  for (int column = 0; column < columns; ++column)
    if (header->sectionSize(column) != widths[column]) header->resizeSection(column, widths[column]);
  m_fittedFirstRow = first;
  m_fitting = false;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_view->viewport() && event->type() == QEvent::Resize) {
    guarded("Laying out the grid", 0, [&] {
      fitColumns();
      placeSummary();
      return 0;
    });
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace platform
