#pragma once

#include <QAbstractTableModel>
#include <QCollator>
#include <QCoro/QCoroTask>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QTableView;

namespace platform {

class GridTable;
class GridDelegate;

// A button drawn inside a cell; a tap on it reports `id` with the record of its row.
struct GridAction {
  QString id;
  QString text;  // plain text
  QIcon icon;
};

// How a cell shows its column's value.
struct GridCell {
  // The value's text; QVariant::toString() when empty. Text columns sort by this text.
  std::function<QString(const QVariant& value)> text;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  int padding = 8;    // left and right
  bool bold = false;  // the text is bold, and the column is fitted to it so
  // Room added to the fitted width beside the content (which is centred in it, or aligned), so
  // that the widest text of a column does not run on into the next column's.
  int gap = 0;
  // Paints the cell's content instead of the text (the background and grid line are drawn already).
  std::function<void(QPainter* painter, const QRect& rect, const QVariant& value, const QVariant& record)>
      paint;
};

// One column: its title, how a record gives the cell's value, and how the value sorts and shows.
//
// `value` and `cell.text` make the column's sort keys (as `numeric` says), and a long grid
// (DataGridModel::kRowsOrderedAway records or more) makes them on a worker while the UI thread goes
// on drawing the rows. Both must therefore read the record alone, and values they hold by copy (a
// text, a number, a QLocale): no QObject, controller or widget, nothing the UI thread changes, and
// no QCollator shared with another thread (make one where it is used). `cell.paint` and the
// actions run on the UI thread only, and may read the settings of the moment.
struct GridColumn {
  QString title;
  std::function<QVariant(const QVariant& record)> value;
  bool numeric = false;  // sorts by QVariant::toDouble(); values that are no number come first
  GridCell cell = {};
  QList<GridAction> actions = {};  // buttons instead of the text when not empty
};

// Keeps the records for which it is true. It runs where the rows are prepared, and a long grid's
// setFilter() and refilter() run it on a worker: like a column's value it reads the record alone,
// and values it holds by copy (or, for refilter(), state that is safe to read from another thread).
using GridFilter = std::function<bool(const QVariant& record)>;
// The value a summary row shows in `column`, from the records the filter keeps, in the server's order.
using GridSummaryRow = std::function<QVariant(int column, const QVariantList& shownRecords)>;

// The records of a grid with the rows they show in, worked out where the caller runs: on a worker
// for a long list, so that DataGrid::setRows(GridRows) takes them on the UI thread in a step whose
// cost does not grow with their count. What was made is never changed after: one GridRows may be
// given to several grids, and again to the same one.
class GridRows {
 public:
  GridRows();
  // The records the filter keeps (every one without a filter), in the server's order. The filter
  // runs here, on the caller's thread: it must read the record alone.
  static GridRows prepare(QVariantList records, GridFilter filter = {});

  const QVariantList& records() const;
  qsizetype size() const { return records().size(); }
  bool isEmpty() const { return records().isEmpty(); }

 private:
  friend class DataGridModel;
  struct State;
  std::shared_ptr<const State> m_state;
};

// The records of a grid in the order shown: the server's order until a column sorts them, less the
// records the filter drops. A record's source index is its position in the list given to setRows().
// Sort keys are built once per column and kept until the rows or columns change: for a text column
// a collation key per record, sorted once into ranks; for a numeric column the numbers. A sort is
// then a stable sort of row numbers comparing integers or doubles.
//
// New rows come in whole (GridRows): the model takes them in one step that costs the same for ten
// rows as for a hundred thousand, and the rows it held are freed on a worker, as they are when the
// model goes.
//
// A long grid (kRowsOrderedAway records or more) sorts and filters on a worker: sort(),
// setFilter() and refilter() note what is asked and return, the rows show what they showed, and a
// few turns later the new order comes in one step (a layout change, the persistent indexes moved
// with their records; a reset for a filter) whose cost does not grow with the rows. rowsPending()
// holds meanwhile. Whatever is asked before it comes (another sort, a filter, new rows or columns)
// overtakes it: what the worker made is then dropped, never shown, though the keys it built for a
// column are kept while the rows and columns are the same. A short grid does all of it at once.
class DataGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum Role { ValueRole = Qt::UserRole + 1, RecordRole, SourceIndexRole };
  // From this many records, sorting and filtering are done on a worker (as a card list makes the ids
  // of a long list): below it they take well under a frame on the UI thread, and callers read the
  // order right after sort().
  static constexpr int kRowsOrderedAway = 2000;

  explicit DataGridModel(QObject* parent = nullptr);
  ~DataGridModel() override;

  // Clears the sort (the rows go back to the server's order).
  void setColumns(QList<GridColumn> columns);
  const QList<GridColumn>& columns() const { return m_columns; }
  // New rows are shown in the server's order: the sort is cleared, the filter kept (and run over
  // them here).
  void setRows(QVariantList records);
  // The same with the rows made ready already: their filter becomes the model's.
  void setRows(GridRows rows);
  const QVariantList& records() const { return m_rows.records(); }
  void setFilter(GridFilter filter);
  void refilter();
  // A column below 0 goes back to the server's order. Stable: equal keys keep the server's order.
  // sortColumn() and sortOrder() are the sort asked for last, at once; sorted() says when the rows
  // show it (within this call for a short grid).
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  int sortColumn() const { return m_sortColumn; }
  Qt::SortOrder sortOrder() const { return m_sortOrder; }
  // A sort or a filter of a long grid is being made on a worker: the rows show the order before it.
  bool rowsPending() const { return m_pending; }

  // For a row as shown (from 0); -1 / null when out of range.
  int sourceIndex(int shownRow) const {
    const std::vector<int>& order = shown();
    return shownRow >= 0 && size_t(shownRow) < order.size() ? order[shownRow] : -1;
  }
  QVariant recordAt(int shownRow) const { return records().value(sourceIndex(shownRow)); }
  // The row showing a record, -1 when the filter drops it.
  int shownRow(int sourceIndex) const {
    const std::vector<int>& rows = rowOfSource();
    return sourceIndex >= 0 && size_t(sourceIndex) < rows.size() ? rows[sourceIndex] : -1;
  }
  // The records the filter keeps, in the server's order (all of them, shared, without a filter
  // that drops any).
  QVariantList shownRecordsInServerOrder() const;
  // The text a cell shows.
  QString cellText(int column, const QVariant& record) const;

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(shown().size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(m_columns.size());
  }
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 signals:
  // The rows show the order the last sort() asked for.
  void sorted();
  // The same records filtered anew, after the reset that shows them.
  void refiltered();

 private:
  struct Keys;
  struct KeySource;
  struct Order;
  struct Made;
  using KeysPtr = std::shared_ptr<const Keys>;

  bool isLong() const { return m_rows.size() >= kRowsOrderedAway; }
  QVariant valueOf(int column, const QVariant& record) const;
  KeySource keySource(int column) const;
  // What both threads run: the keys of a column, and the rows in a column's order.
  static KeysPtr makeKeys(const KeySource& source, const QVariantList& records, const QCollator& collator);
  static Order orderOf(const GridRows& rows, const Keys& keys, int column, Qt::SortOrder order);
  static QCollator sortCollator();
  Order orderHere(int column, Qt::SortOrder order);
  // The rows in the server's order (the GridRows'), or as sorted.
  const std::vector<int>& shown() const;
  const std::vector<int>& rowOfSource() const;
  // Shows `order` in one layout change, moving the persistent indexes with their records.
  void takeOrder(Order order);
  void setOrder(Order order);  // the same inside a reset
  void resetSort();            // no sort and no keys; what they held is freed on a worker
  void takeRows(GridRows rows);
  void refilterHere();
  // Whatever a worker is making is of no more use.
  void overtake();
  // Makes the filter and the sort asked for on a worker, to be taken by land().
  void orderAway();
  static QCoro::Task<> runAway(QPointer<DataGridModel> self, quint64 generation, std::function<Made()> work);
  void land(quint64 generation, std::optional<Made> made);

  QList<GridColumn> m_columns;
  GridRows m_rows;
  GridFilter m_filter;
  int m_sortColumn = -1;  // the sort asked for
  Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
  int m_orderColumn = -1;  // the sort the rows show (m_sorted's)
  Qt::SortOrder m_orderOrder = Qt::AscendingOrder;
  std::vector<int> m_sorted;             // source index of each shown row, while sorted
  std::vector<int> m_sortedRowOfSource;  // shown row of each record, -1 when filtered out, while sorted
  std::vector<KeysPtr> m_keys;           // per column, null until built
  QCollator m_collator;                  // the UI thread's; a worker makes its own
  quint64 m_generation = 0;              // one more at each change of what is asked or of the data
  quint64 m_keysGeneration = 0;          // one more when the rows or columns change: the keys go
  bool m_pending = false;                // a worker is making what was asked
  bool m_filterPending = false;          // the rows do not show the filter yet
  bool m_sortAwaited = false;            // sorted() is owed when it comes
};

// The grid every grid of the application uses: rows in the server's order until a header tap sorts
// them (ascending, then reversed at each further tap on the same header), horizontal lines only,
// columns fitted to the rows in view, one row selected at a time, frozen leading columns, summary
// rows under the data that do not sort with it, and a filter. Cell text is always plain text.
//
// Object names: "dataGrid" the data, "dataGridFrozen" the frozen columns laid over its left
// edge (same model and selection), "dataGridSummary" the summary rows, with "dataGridSummaryFrozen".
class DataGrid : public QWidget {
  Q_OBJECT
 public:
  explicit DataGrid(QWidget* parent = nullptr);
  ~DataGrid() override;

  void setColumns(QList<GridColumn> columns);
  void setRows(QVariantList records);
  // Rows made ready on a worker (GridRows::prepare), taken in a step whose cost does not grow with
  // their count; their filter becomes the grid's.
  void setRows(GridRows rows);
  void setFrozenColumns(int count);
  int frozenColumns() const { return m_frozenCount; }
  void setSummaryRows(QList<GridSummaryRow> rows);
  // Each summary row shows the value of its first column across the whole grid (a total written
  // as one line of text); its width then takes no part in fitting the columns.
  void setSummaryRowsSpanning(bool spanning);
  bool summaryRowsSpanning() const { return m_summarySpanning; }
  // An empty filter keeps every record. refilter() runs it again after what it reads has changed.
  void setFilter(GridFilter filter);
  void refilter();
  // What a header tap does, with the order given; a column below 0 goes back to the server's order.
  // The header's indicator and sortChanged() show the sort at once, as the next tap on the header
  // reads it; the rows follow in sorted(), at once for a short grid and a few turns later for a
  // long one, whose order is made on a worker (the selected record stays selected when they come).
  void sortByColumn(int column, Qt::SortOrder order);
  int sortColumn() const { return m_model->sortColumn(); }
  Qt::SortOrder sortOrder() const { return m_model->sortOrder(); }
  // A long grid's sort or filter is being made on a worker; the rows show what they showed before.
  bool rowsPending() const { return m_model->rowsPending(); }

  int rowCount() const { return m_model->rowCount(); }                           // rows shown
  QVariant recordAt(int shownRow) const { return m_model->recordAt(shownRow); }  // shownRow from 0
  int sourceIndexAt(int shownRow) const { return m_model->sourceIndex(shownRow); }
  QVariant selectedRecord() const;  // null when no row is selected
  // Where a menu about the current row opens when the keyboard asks for it: under the row, at the
  // left of the part of it in view, on the screen. Null when no row is current.
  QPoint keyboardMenuPosition() const;
  int selectedSourceIndex() const;  // -1 when no row is selected
  // Fits the columns to the rows in view now, rather than at the next change.
  void fitColumns();
  // Lets the user drag a column's edge: a column so resized keeps its width from then on (until the
  // columns are set anew), the others are still fitted. Off by default.
  void setColumnsResizable(bool resizable);
  bool columnsResizable() const { return m_resizable; }

  DataGridModel* model() const { return m_model; }
  QAbstractItemModel* summaryModel() const;
  QTableView* view() const;
  QTableView* frozenView() const;
  QTableView* summaryView() const;
  QTableView* frozenSummaryView() const;

 signals:
  // A tap on a data row: its index as shown with the header row counting as 0 (the first data row is 1).
  void rowTapped(int rowIndex, const QVariant& record);
  // A double click on a data row.
  void rowActivated(const QVariant& record, int sourceIndex);
  // A tap on a cell's action button.
  void actionTriggered(const QString& action, const QVariant& record, int sourceIndex);
  // The sort asked for, as the header's indicator shows it.
  void sortChanged(int column, Qt::SortOrder order);
  // The rows are in the order asked for.
  void sorted(int column, Qt::SortOrder order);

 private:
  void onHeaderTapped(int column);
  void onCellClicked(const QModelIndex& index);
  void onCellDoubleClicked(const QModelIndex& index);
  void onAction(const QString& action, const QModelIndex& index);
  void onViewReset();
  void reselect(int sourceIndex);
  void refreshSummary();
  void showSortIndicator();
  void syncWidths();
  void placeSummary();
  void applySummarySpans();
  bool eventFilter(QObject* watched, QEvent* event) override;

  DataGridModel* m_model;
  class SummaryModel;
  SummaryModel* m_summaryModel;
  GridDelegate* m_delegate;
  GridDelegate* m_summaryDelegate;
  GridTable* m_view;
  GridTable* m_summary;
  int m_frozenCount = 0;
  bool m_summarySpanning = false;
  bool m_fitting = false;
  int m_fittedFirstRow = -1;
  bool m_resizable = false;
  QList<int> m_userWidths;  // the columns the user resized
  bool m_sortCall = false;  // inside sortByColumn(), which tells of the sort itself
  int m_selectedBeforeReset = -1;
};

}  // namespace platform
