/*
 * Drives a DataGrid through its public calls and simulated mouse input, and checks the order,
 * selection, signals, widths and pixels that result. Most checks name rows by source index, the
 * place a record had in the list handed to the grid, so one list of integers describes a sort or a
 * filter. A short list is reordered within the call, while one past kRowsOrderedAway is ordered on
 * a thread pool worker, so those tests must let the event loop run before they read the result.
 * Expected orders are written out by hand for the six sample records and computed by a separate
 * stable sort for the long lists.
 */
#include "app_fixture.h"
#include "settle.h"
#include "test_paths.h"

#include "model/design/centered_text_cell.h"
#include "model/theme/app_colors.h"

#include "platform/state/router.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

using platform::DataGrid;
using platform::GridColumn;
using Tester = QAbstractItemModelTester;

using testing_support::picturePath;

namespace {
// A record without the key, or one that is no map, gives an invalid QVariant, which reads as empty
// text and as no number.
QVariant field(const QVariant& record, const char* key) { return record.toMap().value(QLatin1String(key)); }

QVariantMap doctor(const QString& name, const QString& city, const QVariant& count) {
  return {{"name", name}, {"city", city}, {"count", count}};
}

// Source indexes 0..5, in the server's order.
QVariantList doctors() {
  // The data is chosen for its ties: "ahmed" (1) and "Ahmed" (5) differ only in case, three
  // records have count 3 (1, 3, 5) and three are in Cairo (0, 2, 5). Changing a record or its
  // place changes the index lists written out in many tests below.
  return {doctor("Nadia", "Cairo", 12),     doctor("ahmed", "Giza", 3),  doctor("Omar", "Cairo", 40),
          doctor("Émile", "Alexandria", 3), doctor("Bassem", "Giza", 7), doctor("Ahmed", "Cairo", 3)};
}

QList<GridColumn> doctorColumns(bool withActions = false) {
  // The third field marks a column as numeric, which makes it sort by number instead of by text.
  // Only "Count" sets it here.
  QList<GridColumn> columns{
      {"Name", [](const QVariant& r) { return field(r, "name"); }, false, centeredTextCell()},
      {"City", [](const QVariant& r) { return field(r, "city"); }, false, centeredTextCell()},
      {"Count", [](const QVariant& r) { return field(r, "count"); }, true, centeredTextCell()},
  };
  if (withActions) {
    // An action column has no value function. Its last field lists the buttons, and the first text
    // of a button is the id that actionTriggered reports. These two become columns 3 and 4.
    GridColumn edit{"Edit", {}, false, centeredTextCell(), {{"edit", "Edit", {}}}};
    GridColumn remove{"Delete", {}, false, centeredTextCell(), {{"delete", "Delete", {}}}};
    columns << edit << remove;
  }
  return columns;
}

// A grid on its own window with its models under test for as long as it lives.
struct GridUnderTest {
  // The testers are attached before this body runs, so they also watch the resets that setting the
  // columns and the rows causes. The window is shown last, with its contents in place, and events
  // are then processed so that layout is done before a test reads geometry or clicks.
  explicit GridUnderTest(QList<GridColumn> columns = doctorColumns(), QVariantList rows = doctors(),
                         QSize size = {700, 400}) {
    grid.resize(size);
    grid.setColumns(std::move(columns));
    grid.setRows(std::move(rows));
    grid.show();
    exposed = QTest::qWaitForWindowExposed(&grid);
    QCoreApplication::processEvents();
  }
  // The records as shown from top to bottom, each given by its source index. Filtered records are
  // missing from the list, so one comparison checks both the order and which rows are kept.
  QList<int> order() const {
    QList<int> sources;
    for (int row = 0; row < grid.rowCount(); ++row) sources << grid.sourceIndexAt(row);
    return sources;
  }
  // Must stay above the testers: members are initialised in the order of declaration and destroyed
  // in reverse, so the models exist before the testers take them and outlive them.
  DataGrid grid;
  // Whether the window was exposed in time. The constructor cannot fail a test by itself, so a
  // test that needs the window checks this.
  bool exposed = false;
  // In QtTest mode a model that breaks the item model rules, for example by changing rows without
  // the matching signals, fails the running test rather than just printing a warning.
  Tester tester{grid.model(), Tester::FailureReportingMode::QtTest};
  Tester summaryTester{grid.summaryModel(), Tester::FailureReportingMode::QtTest};
};

// Clicks the middle of the section, away from its edges, where a press could start a resize. The
// position is relative to the viewport and so follows sideways scrolling; the section's middle
// must be in view for the click to land on it.
void tapHeader(QTableView* table, int column) {
  QHeaderView* header = table->horizontalHeader();
  const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

// The row is the one shown, not a source index, so after a sort the same number reaches another
// record. The cell must be scrolled into view, since visualRect() gives viewport coordinates and
// the click goes to exactly that point.
void tapCell(QTableView* table, int row, int column) {
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualRect(table->model()->index(row, column)).center());
}

// Columns for rows that are bare integers, as numbers() makes them. The long texts make a few
// columns wider than a small window, which gives the sideways scrolling that the tests with frozen
// columns and spanning summaries need.
QList<GridColumn> wideColumns(int count) {
  QList<GridColumn> columns;
  for (int c = 0; c < count; ++c)
    columns.append({QStringLiteral("Column %1").arg(c), [c](const QVariant& r) {
                      return QStringLiteral("cell %1 of row %2 with some width").arg(c).arg(r.toInt());
                    }});
  return columns;
}

// A list long enough to be sorted on a worker: names that tie under case-insensitive collation
// (and sort with their accented letters), so that the sort's stability shows, counts with repeats
// and a few that are no number, in three cities.
QVariantList longDoctors(int count) {
  const QStringList names{"nadia", "Ahmed",  "Émile", "ahmed", "Omar",
                          "emile", "Bassem", "NADIA", "zoe",   "Élodie"};
  const QStringList cities{"Cairo", "Giza", "Alexandria"};
  QVariantList rows;
  rows.reserve(count);
  for (int i = 0; i < count; ++i) {
    // Rows 0, 97, 194 and so on carry "abc", which is no number. The others cycle through 0 to
    // 100: row 1 has 37, row 2 has 74 and row 3 has 111 % 101 = 10. Lists longer than 101 rows
    // therefore repeat counts.
    const QVariant number = i % 97 == 0 ? QVariant("abc") : QVariant((i * 37) % 101);
    // Since 7 and 10 share no factor, ten rows in a row use all ten names: row 0 is "nadia", row 1
    // is names[7] "NADIA" and row 2 is names[4] "Omar". The city changes every five rows, so rows
    // 0 to 4 are in Cairo and rows 5 to 9 in Giza.
    rows << doctor(names[(i * 7) % names.size()], cities[(i / 5) % cities.size()], number);
  }
  return rows;
}

// The order a stable sort of `rows` by a column of doctorColumns() gives, worked out apart from the
// grid: comparing the texts with a collator, or the numbers (what is no number first).
QList<int> expectedOrder(const QVariantList& rows, int column, Qt::SortOrder order,
                         const std::function<bool(const QVariant&)>& keep = {}) {
  // Filled in ascending source order, so the stable sorts below leave ties in the server's order.
  // A negative column returns this list as it is, which is the unsorted but filtered order.
  QList<int> sources;
  for (int i = 0; i < rows.size(); ++i)
    if (!keep || keep(rows[i])) sources << i;
  if (column < 0) return sources;
  // The locale is fixed so that the expected order does not depend on the machine's settings. It
  // has to agree with the collation the grid uses, or ties and accented letters would come out
  // differently.
  QCollator collator(QLocale(QLocale::English, QLocale::UnitedStates));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const char* key = column == 0 ? "name" : column == 1 ? "city" : "count";
  const auto less = [&](int a, int b) {
    const QVariant x = field(rows[a], key);
    const QVariant y = field(rows[b], key);
    if (column != 2) return collator.compare(x.toString(), y.toString()) < 0;
    bool xok = false, yok = false;
    const double xn = x.toDouble(&xok), yn = y.toDouble(&yok);
    // What is no number is less than any number and equal to anything else that is no number. With
    // "abc" and 3 this gives true, with 3 and "abc" false, and with "abc" and "abc" false both
    // ways, as a strict weak ordering needs.
    if (!xok) return yok;
    if (!yok) return false;
    return xn < yn;
  };
  // Descending swaps the arguments instead of reversing the ascending list, which keeps ties in
  // source order. The names "ahmed" (1) and "Ahmed" (5) stay 1, 5 at the end, where a reversal
  // would give 5, 1.
  if (order == Qt::DescendingOrder)
    std::stable_sort(sources.begin(), sources.end(), [&](int a, int b) { return less(b, a); });
  else
    std::stable_sort(sources.begin(), sources.end(), less);
  return sources;
}

// Until the workers are idle and what they handed back has been taken: a result that would come
// late has come by then.
bool workersSettled() {
  // The order matters: a worker may post its result just before it finishes, so the posted events
  // are run after the pool is idle. The other way round, a late result could still be waiting in
  // the queue.
  QThreadPool::globalInstance()->waitForDone();
  return testing_support::runPosted();
}

// Each record is its own source index, so the value a cell is made from tells which row it belongs
// to.
QVariantList numbers(int count) {
  QVariantList rows;
  for (int i = 0; i < count; ++i) rows << i;
  return rows;
}
}  // namespace

// Qt Test runs the private slots in order of declaration. A slot whose name ends in _data fills a
// table, and the slot of the same name without the ending runs once per row of it. A helper
// declared among these slots would be run as a test too.
class TestDataGrid : public QObject {
  Q_OBJECT
 private slots:
  // Order
  void firstShownInServerOrder();
  void headerTapsSort_data();
  void headerTapsSort();
  void frozenHeaderTapSortsToo();
  void sortIsStableAndLocaleAware_data();
  void sortIsStableAndLocaleAware();
  void numericColumnSortsByNumber();
  void selectionFollowsItsRecordWhenSorted();
  void typedRecordsReadInPlace();
  void newRowsComeInServerOrder();
  void preparedRowsTakenWhole();
  void replacedRowsFreedOnAWorker();
  void shapedTextsLetGoOverTurns();
  // Long grids
  void longGridSortsOnAWorker_data();
  void longGridSortsOnAWorker();
  void longGridMakesKeysAwayOnce();
  void overtakenSortIsDropped_data();
  void overtakenSortIsDropped();
  void longGridSelectionFollowsItsRecord();
  // Rows and actions
  void rowTapCountsHeaderAsZero();
  void rowActionReachesShownRecord_data();
  void rowActionReachesShownRecord();
  void oneRowSelectedAtATime();
  // Parts
  void frozenColumnsStayAndShareSelection();
  void summaryRowsStayBelowAndFollowFilter();
  void spanningSummaryStaysInViewWhenScrolled();
  void filterKeepsMatchingRows();
  void columnsFitRowsInView();
  void resizedColumnKeepsItsWidth();
  void cellTextIsPlain();
  void cellsWrittenAsThePainterWritesThem_data();
  void cellsWrittenAsThePainterWritesThem();
  void centeredTextCellShowsValueCentred_data();
  void centeredTextCellShowsValueCentred();
  void failingCallerFunctionShowsEmpty();
  void picturesInBothModes();
};

void TestDataGrid::firstShownInServerOrder() {
  GridUnderTest t;
  QVERIFY(t.exposed);
  QCOMPARE(t.order(), QList<int>({0, 1, 2, 3, 4, 5}));
  // Column -1 stands for no sort, both in the grid and in the header's indicator.
  QCOMPARE(t.grid.sortColumn(), -1);
  QCOMPARE(t.grid.view()->horizontalHeader()->sortIndicatorSection(), -1);
  QCOMPARE(t.grid.view()->objectName(), QStringLiteral("dataGrid"));
  QVERIFY(!t.grid.view()->showGrid());
  QVERIFY(!t.grid.view()->isSortingEnabled());  // the grid sorts on header taps itself
  QCOMPARE(t.grid.view()->selectionMode(), QAbstractItemView::SingleSelection);
  QCOMPARE(t.grid.view()->selectionBehavior(), QAbstractItemView::SelectRows);
}

void TestDataGrid::headerTapsSort_data() {
  QTest::addColumn<QList<int>>("taps");
  QTest::addColumn<QList<int>>("order");
  QTest::addColumn<Qt::SortOrder>("direction");
  // Both lists keep 1 before 5, the two that differ only in case. A third tap turns the order
  // round again to ascending; it does not go back to the server's order.
  QTest::newRow("name once") << QList<int>{0} << QList<int>{1, 5, 4, 3, 0, 2} << Qt::AscendingOrder;
  QTest::newRow("name twice") << QList<int>{0, 0} << QList<int>{2, 0, 3, 4, 1, 5} << Qt::DescendingOrder;
  QTest::newRow("name three times") << QList<int>{0, 0, 0} << QList<int>{1, 5, 4, 3, 0, 2}
                                    << Qt::AscendingOrder;
  // A sort starts from the server's order, not from the one on screen. The Cairo records come out
  // as 0, 2, 5, although the sort by name before it showed them as 5, 0, 2. A different column
  // also starts ascending, whatever direction the last one had.
  QTest::newRow("name, then city") << QList<int>{0, 1} << QList<int>{3, 0, 2, 5, 1, 4} << Qt::AscendingOrder;
  QTest::newRow("name reversed, then city")
      << QList<int>{0, 0, 1} << QList<int>{3, 0, 2, 5, 1, 4} << Qt::AscendingOrder;
  QTest::newRow("city twice") << QList<int>{1, 1} << QList<int>{1, 4, 0, 2, 5, 3} << Qt::DescendingOrder;
  QTest::newRow("city reversed, then name")
      << QList<int>{1, 1, 0} << QList<int>{1, 5, 4, 3, 0, 2} << Qt::AscendingOrder;
  // Three records share the count 3 and come out as 1, 3, 5 in both directions, ahead of 7, 12 and
  // 40 when ascending and after them when descending.
  QTest::newRow("count") << QList<int>{2} << QList<int>{1, 3, 5, 4, 0, 2} << Qt::AscendingOrder;
  QTest::newRow("count twice") << QList<int>{2, 2} << QList<int>{2, 0, 4, 1, 3, 5} << Qt::DescendingOrder;
}

void TestDataGrid::headerTapsSort() {
  QFETCH(QList<int>, taps);
  QFETCH(QList<int>, order);
  QFETCH(Qt::SortOrder, direction);
  GridUnderTest t;
  // Created after the grid is filled, so it counts the taps alone. The test expects exactly one
  // sortChanged per tap.
  QSignalSpy sorted(&t.grid, &DataGrid::sortChanged);
  for (const int column : taps) tapHeader(t.grid.view(), column);
  QCOMPARE(t.order(), order);
  QCOMPARE(sorted.count(), taps.size());
  QCOMPARE(t.grid.sortColumn(), taps.last());
  QCOMPARE(t.grid.sortOrder(), direction);
  // The grid's own record of the sort and the header's arrow are separate state, so both are
  // compared with the last tap.
  QCOMPARE(t.grid.view()->horizontalHeader()->sortIndicatorSection(), taps.last());
  QCOMPARE(t.grid.view()->horizontalHeader()->sortIndicatorOrder(), direction);
}

void TestDataGrid::frozenHeaderTapSortsToo() {
  GridUnderTest t;
  t.grid.setFrozenColumns(1);
  // The frozen columns have a header of their own over the same model, and its taps must toggle
  // the one sort that both views share: ascending first, then descending.
  tapHeader(t.grid.frozenView(), 0);
  QCOMPARE(t.order(), QList<int>({1, 5, 4, 3, 0, 2}));
  tapHeader(t.grid.frozenView(), 0);
  QCOMPARE(t.order(), QList<int>({2, 0, 3, 4, 1, 5}));
  // Both headers show the same indicator.
  QCOMPARE(t.grid.frozenView()->horizontalHeader()->sortIndicatorSection(), 0);
  QCOMPARE(t.grid.frozenView()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  // A tap in the main header has to move the indicator of the frozen one too, even though column 2
  // is hidden there.
  tapHeader(t.grid.view(), 2);
  QCOMPARE(t.grid.frozenView()->horizontalHeader()->sortIndicatorSection(), 2);
  QCOMPARE(t.grid.sortOrder(), Qt::AscendingOrder);
}

void TestDataGrid::sortIsStableAndLocaleAware_data() {
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<QList<int>>("ascending");
  QTest::addColumn<QList<int>>("descending");
  // Equal under case-insensitive collation: each group keeps the server's order both ways.
  QTest::newRow("case") << QStringList{"apple", "Banana", "Apple", "banana", "cherry", "APPLE"}
                        << QList<int>{0, 2, 5, 1, 3, 4} << QList<int>{4, 1, 3, 0, 2, 5};
  // A letter with an accent sorts with its letter, not after "z" as code points would have it.
  QTest::newRow("accents") << QStringList{"Zoe", "Émile", "Eve", "emma"} << QList<int>{1, 3, 2, 0}
                           << QList<int>{0, 2, 3, 1};
  // With nothing to tell the names apart, descending must leave 0, 1, 2 untouched. An ascending
  // result read backwards would show 2, 1, 0.
  QTest::newRow("all equal") << QStringList{"b", "B", "b"} << QList<int>{0, 1, 2} << QList<int>{0, 1, 2};
  QTest::newRow("empty text first") << QStringList{"x", "", "a"} << QList<int>{1, 2, 0}
                                    << QList<int>{0, 2, 1};
}

void TestDataGrid::sortIsStableAndLocaleAware() {
  QFETCH(QStringList, names);
  QFETCH(QList<int>, ascending);
  QFETCH(QList<int>, descending);
  QVariantList rows;
  // City and count are the same in all rows, so only the names and the source order can decide the
  // result.
  for (const QString& name : names) rows << doctor(name, "Cairo", 1);
  GridUnderTest t(doctorColumns(), rows);
  t.grid.sortByColumn(0, Qt::AscendingOrder);
  QCOMPARE(t.order(), ascending);
  // Asked on the grid already sorted ascending, so it also shows that a reversal keeps the ties in
  // the server's order.
  t.grid.sortByColumn(0, Qt::DescendingOrder);
  QCOMPARE(t.order(), descending);
  t.grid.sortByColumn(-1, Qt::AscendingOrder);
  // Column -1 takes the sort away. The data rows have different lengths, so the list is cut to the
  // number of names: four names compare with 0, 1, 2, 3.
  QCOMPARE(t.order(), QList<int>({0, 1, 2, 3, 4, 5}).mid(0, names.size()));
}

void TestDataGrid::numericColumnSortsByNumber() {
  // As text "100" < "2.5" < "9"; as numbers the other way. Values that are no number come first.
  const QVariantList rows{doctor("a", "", "10"), doctor("b", "", 9),          doctor("c", "", "100"),
                          doctor("d", "", 2.5),  doctor("e", "", QVariant()), doctor("f", "", "abc")};
  GridUnderTest t(doctorColumns(), rows);
  t.grid.sortByColumn(2, Qt::AscendingOrder);
  // The texts "10" and "100" can be read as numbers and sort as such: the null (4) and "abc" (5)
  // come first as no number, then 2.5, 9, 10 and 100. Descending puts the two without a number
  // last, still as 4, 5.
  QCOMPARE(t.order(), QList<int>({4, 5, 3, 1, 0, 2}));
  t.grid.sortByColumn(2, Qt::DescendingOrder);
  QCOMPARE(t.order(), QList<int>({2, 0, 1, 3, 4, 5}));
  // The same values in a text column sort as text.
  QList<GridColumn> asText = doctorColumns();
  // Only the flag changes, and new columns keep the rows. As text the order is "", "10", "100",
  // "2.5", "9", "abc", which is 4, 0, 2, 3, 1, 5.
  asText[2].numeric = false;
  t.grid.setColumns(asText);
  t.grid.sortByColumn(2, Qt::AscendingOrder);
  QCOMPARE(t.order(), QList<int>({4, 0, 2, 3, 1, 5}));
}

// A feature's own records through the grid: columns read them in place, the record tapped comes back
// as it went in, and an item of another type reads as an empty record rather than as garbage.
void TestDataGrid::typedRecordsReadInPlace() {
  struct Call {
    QString doctor;
    int visits = 0;
  };
  const QList<Call> calls{{"Nadia", 12}, {"Omar", 3}, {"Bassem", 40}};
  QList<GridColumn> columns{
      {"Doctor", platform::reading<Call>([](const Call& c) { return QVariant(c.doctor); })},
      {"Visits", platform::reading<Call>([](const Call& c) { return QVariant(c.visits); }), true},
  };
  GridUnderTest t(columns, platform::itemsOf(calls));
  // Visits of 40, 12 and 3 put Bassem (2) first, Nadia (0) second and Omar (1) last, so the tap on
  // row 1 below must bring back Nadia.
  t.grid.sortByColumn(1, Qt::DescendingOrder);
  QCOMPARE(t.order(), QList<int>({2, 0, 1}));
  QCOMPARE(t.grid.model()->index(0, 0).data().toString(), QStringLiteral("Bassem"));
  tapCell(t.grid.view(), 1, 0);
  const QVariant tapped = t.grid.selectedRecord();
  QVERIFY(platform::carries<Call>(tapped));
  QCOMPARE(platform::itemAs<Call>(tapped).doctor, QStringLiteral("Nadia"));
  // Read in place: the reference is the record the item holds, not a copy of it.
  QCOMPARE(&platform::itemAs<Call>(tapped), static_cast<const Call*>(tapped.constData()));
  // The typed list skips items of another type: all three records of the grid are calls, while the
  // mixed list at the end of the test, one map and one call, yields one.
  QCOMPARE(platform::recordsOf<Call>(t.grid.model()->records()).size(), 3);
  // A map with a matching key is still not a Call. The type is what is checked, so itemAs() gives
  // a record with default values and does not look into the map.
  const QVariant other = QVariantMap{{"doctor", "Nadia"}};
  QVERIFY(!platform::carries<Call>(other));
  QCOMPARE(platform::itemAs<Call>(other).doctor, QString());
  QCOMPARE(platform::recordsOf<Call>(QVariantList{other, tapped}).size(), 1);
}

void TestDataGrid::selectionFollowsItsRecordWhenSorted() {
  GridUnderTest t;
  tapCell(t.grid.view(), 2, 0);  // Omar
  // Before a sort the shown row and the source index are the same number, so only the checks after
  // the header taps can tell them apart.
  QCOMPARE(t.grid.selectedSourceIndex(), 2);
  tapHeader(t.grid.view(), 0);
  QCOMPARE(t.grid.selectedSourceIndex(), 2);
  QCOMPARE(field(t.grid.selectedRecord(), "name").toString(), QStringLiteral("Omar"));
  const QModelIndexList selected = t.grid.view()->selectionModel()->selectedRows();
  QCOMPARE(selected.size(), 1);
  // Omar is the last of six names, so the selection moves from row 2 to row 5, and with the
  // reversal to row 0. The source index stays 2 throughout; the row is what has to be recomputed.
  QCOMPARE(selected.first().row(), 5);
  tapHeader(t.grid.view(), 0);
  QCOMPARE(t.grid.view()->selectionModel()->selectedRows().first().row(), 0);
}

void TestDataGrid::newRowsComeInServerOrder() {
  GridUnderTest t;
  tapHeader(t.grid.view(), 0);
  QVariantList fresh = doctors();
  // Added at the end but first by name, so index 6 at the bottom shows the server's order and
  // index 6 at the top shows the name sort.
  fresh.append(doctor("Aaron", "Giza", 1));
  t.grid.setRows(fresh);
  QCOMPARE(t.order(), QList<int>({0, 1, 2, 3, 4, 5, 6}));
  QCOMPARE(t.grid.sortColumn(), -1);
  QCOMPARE(t.grid.view()->horizontalHeader()->sortIndicatorSection(), -1);
  // The next tap on the same header starts ascending again.
  tapHeader(t.grid.view(), 0);
  // If the old sort were remembered, this tap would count as the second on the header and turn the
  // order to descending.
  QCOMPARE(t.grid.sortOrder(), Qt::AscendingOrder);
  QCOMPARE(t.grid.sourceIndexAt(0), 6);
}

// Rows made on another thread with their filter: taken as they are, by two grids at once, each
// sorting its own; the filter they came with stays the grid's.
void TestDataGrid::preparedRowsTakenWhole() {
  GridUnderTest t;
  // Sorts the grid first, so that the checks below show that prepared rows clear an earlier sort
  // just as a plain list does.
  tapHeader(t.grid.view(), 0);
  t.grid.setSummaryRows({[](int column, const QVariantList& records) -> QVariant {
    return column == 0 ? QVariant(records.size()) : QVariant();
  }});
  platform::GridRows rows;
  std::thread worker([&rows] {
    rows =
        platform::GridRows::prepare(doctors(), [](const QVariant& r) { return field(r, "city") != "Giza"; });
  });
  // Joining before `rows` is read makes the worker's writes visible here and ends its use of the
  // reference it captured.
  worker.join();
  t.grid.setRows(rows);
  // The two Giza records, 1 and 4, are left out, yet the others keep their source indexes from the
  // full list. The summary counts the four that remain.
  QCOMPARE(t.order(), QList<int>({0, 2, 3, 5}));
  QCOMPARE(t.grid.sortColumn(), -1);
  QCOMPARE(t.grid.view()->horizontalHeader()->sortIndicatorSection(), -1);
  QCOMPARE(t.grid.summaryModel()->index(0, 0).data().toInt(), 4);
  // Runs the filter again. If the grid had taken only the filtered rows and not the filter itself,
  // all six records would come back here.
  t.grid.refilter();
  QCOMPARE(t.order(), QList<int>({0, 2, 3, 5}));

  GridUnderTest other(doctorColumns(), {});
  // The same rows now serve two grids. Each sorts by a different column, and the order of the
  // other is checked after each sort, so sorting in one must not touch what they share.
  other.grid.setRows(rows);
  tapHeader(other.grid.view(), 0);
  QCOMPARE(other.order(), QList<int>({5, 3, 0, 2}));
  QCOMPARE(t.order(), QList<int>({0, 2, 3, 5}));
  tapHeader(t.grid.view(), 2);
  // Records 3 and 5 tie with count 3 and keep their source order, then come 12 and 40.
  QCOMPARE(t.order(), QList<int>({3, 5, 0, 2}));
  QCOMPARE(other.order(), QList<int>({5, 3, 0, 2}));
  QCOMPARE(platform::itemAs<QVariantMap>(other.grid.recordAt(0)).value("name").toString(),
           QStringLiteral("Ahmed"));

  // Rows that are no rows at all: an empty grid.
  t.grid.setRows(platform::GridRows());
  // Default rows clear the grid, and the summary function is still asked, now with no records, so
  // it reports 0 instead of keeping the old 4.
  QCOMPARE(t.grid.rowCount(), 0);
  QCOMPARE(t.grid.summaryModel()->index(0, 0).data().toInt(), 0);
}

namespace {
// Notes the thread that frees it.
struct Witness {
  // Null until the record has been freed, then the id of the thread that did it. It is shared with
  // the Mark so that the result can be read after the Mark is gone, and atomic because another
  // thread may write it while the test polls.
  std::shared_ptr<std::atomic<Qt::HANDLE>> freedOn = std::make_shared<std::atomic<Qt::HANDLE>>(nullptr);
  // Not copyable, so its destructor runs once for each record made, on the thread that drops the
  // last owner.
  struct Mark {
    explicit Mark(std::shared_ptr<std::atomic<Qt::HANDLE>> on) : freedOn(std::move(on)) {}
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;
    ~Mark() { freedOn->store(QThread::currentThreadId()); }
    std::shared_ptr<std::atomic<Qt::HANDLE>> freedOn;
  };
  // The variant holds a shared pointer, so copies of the record share one Mark, and the free is
  // noted when the last of them goes. The witness keeps only the slot for the thread id, not the
  // record.
  QVariant record() const { return QVariant::fromValue(std::make_shared<const Mark>(freedOn)); }
};
}  // namespace

// The rows a grid lets go of, by new rows or by going itself, are freed on a worker: a long list is
// as many frees, which the UI thread does not wait for.
void TestDataGrid::replacedRowsFreedOnAWorker() {
  const Witness replaced;
  const Witness gone;
  {
    auto grid = std::make_unique<DataGrid>();
    grid->setColumns(doctorColumns());
    // The records are passed as temporaries and the test keeps none of them, for a copy held here
    // would put off the free or move it to this thread.
    grid->setRows(platform::GridRows::prepare({replaced.record()}));
    grid->setRows(platform::GridRows::prepare({gone.record()}));
    QTRY_VERIFY(replaced.freedOn->load() != nullptr);
    // Checked once the first record has been freed: the grid still holds its present rows, so
    // those must not have gone along with the old ones.
    QCOMPARE(gone.freedOn->load(), nullptr);
  }
  // The grid has gone at the end of the block above. The free happens some time later on another
  // thread, so it is polled for and not expected at once.
  QTRY_VERIFY(gone.freedOn->load() != nullptr);
  QVERIFY(replaced.freedOn->load() != QThread::currentThreadId());
  QVERIFY(gone.freedOn->load() != QThread::currentThreadId());
}

// A grid keeps the texts it wrote shaped; hundreds of them are let go over the turns after it goes,
// and another grid writes the same texts as before meanwhile.
void TestDataGrid::shapedTextsLetGoOverTurns() {
  QVariantList rows;
  for (int i = 0; i < 150; ++i)
    rows << doctor(QStringLiteral("Dr. %1").arg(i), QStringLiteral("City %1").arg(i), 1000 + i);
  {
    // Objects the program makes once, at the first showing of a grid, would otherwise be counted
    // as left over by the large grid further down.
    GridUnderTest small;  // a few texts, let go at once; what a grid's first showing adds to the program
    QVERIFY(small.exposed);
  }
  // A snapshot of the application object's children. What waits to be let go is found later as a
  // child that is not in this list.
  const QList<QObject*> before = QCoreApplication::instance()->children();
  const auto grab = [](DataGrid& grid) {
    QTableView* view = grid.view();
    return view->viewport()->grab(view->visualRect(grid.model()->index(0, 0))).toImage();
  };
  QImage first;
  {
    // The window is 4000 pixels high so that a great many of the 150 rows are painted, three texts
    // each, and there is enough to let go that it takes more than one turn.
    GridUnderTest t(doctorColumns(), rows, {700, 4000});
    QVERIFY(t.exposed);
    first = grab(t.grid);
  }
  // Counts the children the application object has gained since the snapshot. The old pointers are
  // only compared, not followed.
  const auto pending = [&before] {
    qsizetype added = 0;
    for (QObject* child : QCoreApplication::instance()->children()) added += before.contains(child) ? 0 : 1;
    return added;
  };
  // Must come directly after the block, before the event loop turns: one object now holds the
  // texts of the grid that has gone.
  QCOMPARE(pending(), 1);
  GridUnderTest again(doctorColumns(), rows, {700, 4000});
  // Building the second grid ran the event loop, so texts were being let go while it shaped and
  // painted the same ones. The first cell must look the same to the pixel.
  QCOMPARE(grab(again.grid), first);
  QTRY_COMPARE(pending(), 0);
}

void TestDataGrid::longGridSortsOnAWorker_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<Qt::SortOrder>("direction");
  QTest::newRow("name") << 0 << Qt::AscendingOrder;
  QTest::newRow("name descending") << 0 << Qt::DescendingOrder;
  QTest::newRow("city") << 1 << Qt::AscendingOrder;
  QTest::newRow("count") << 2 << Qt::AscendingOrder;
  QTest::newRow("count descending") << 2 << Qt::DescendingOrder;
}

// The header shows the sort at once and the rows keep their order until the sorted rows come, then
// in one step.
void TestDataGrid::longGridSortsOnAWorker() {
  QFETCH(int, column);
  QFETCH(Qt::SortOrder, direction);
  // The constant is the length from which rows are ordered on a worker. Going past it by 1000
  // keeps the test on that path if the constant changes.
  const QVariantList rows = longDoctors(platform::DataGridModel::kRowsOrderedAway + 1000);
  GridUnderTest t(doctorColumns(), rows);
  QSignalSpy changed(&t.grid, &DataGrid::sortChanged);
  QSignalSpy sorted(&t.grid, &DataGrid::sorted);
  // Counts the changes of order a view would see. One layoutChanged for the whole sort means that
  // no order in between was shown.
  QSignalSpy layouts(t.grid.model(), &QAbstractItemModel::layoutChanged);
  t.grid.sortByColumn(column, direction);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(t.grid.view()->horizontalHeader()->sortIndicatorSection(), column);
  QCOMPARE(t.grid.view()->horizontalHeader()->sortIndicatorOrder(), direction);
  // Nothing since the sort was asked for has run the event loop, so the result cannot have been
  // taken yet. Turning the loop before these checks would make them depend on how fast the worker
  // is.
  QVERIFY(t.grid.rowsPending());
  QCOMPARE(sorted.count(), 0);
  QCOMPARE(t.order(), expectedOrder(rows, -1, Qt::AscendingOrder));
  // Runs the event loop, which the result needs to reach the grid. The signal comes after the rows
  // have changed, so they can be read right away.
  QVERIFY(sorted.wait());
  QVERIFY(!t.grid.rowsPending());
  QCOMPARE(sorted.count(), 1);
  QCOMPARE(sorted.at(0).at(0).toInt(), column);
  QCOMPARE(sorted.at(0).at(1).value<Qt::SortOrder>(), direction);
  QCOMPARE(layouts.count(), 1);
  QCOMPARE(t.order(), expectedOrder(rows, column, direction));
  // Back to the server's order needs no worker.
  t.grid.sortByColumn(-1, Qt::AscendingOrder);
  // No waiting here: the order by index needs no keys, so it must be in place when the call
  // returns.
  QVERIFY(!t.grid.rowsPending());
  QCOMPARE(t.order(), expectedOrder(rows, -1, Qt::AscendingOrder));
}

// The keys of a long grid are made on a worker, once per column: the UI thread reads only the rows
// it draws, and a reversal reads none again.
void TestDataGrid::longGridMakesKeysAwayOnce() {
  const int count = platform::DataGridModel::kRowsOrderedAway * 2;
  // The counters are shared pointers because the column's function is copied into the grid, and
  // atomic because it runs on more than one thread.
  auto onUi = std::make_shared<std::atomic<int>>(0);
  auto away = std::make_shared<std::atomic<int>>(0);
  QThread* const ui = QThread::currentThread();
  QList<GridColumn> columns = doctorColumns();
  columns[0].value = [onUi, away, ui](const QVariant& r) {
    ++*(QThread::currentThread() == ui ? onUi : away);
    return field(r, "name");
  };
  const QVariantList rows = longDoctors(count);
  GridUnderTest t(columns, rows);
  QSignalSpy sorted(&t.grid, &DataGrid::sorted);
  // Showing the grid has already read the rows it drew and measured. Only reads caused by the sort
  // should count from here.
  onUi->store(0);
  t.grid.sortByColumn(0, Qt::AscendingOrder);
  QVERIFY(sorted.wait());
  // Each row is read once on a worker. The limit for the UI thread is loose, a quarter of the
  // rows, because how many rows it draws depends on fonts and window size, but reading the whole
  // list there would go far over it.
  QCOMPARE(away->load(), count);
  QVERIFY2(onUi->load() < count / 4, qPrintable(QString::number(onUi->load())));
  t.grid.sortByColumn(0, Qt::DescendingOrder);
  QVERIFY(sorted.wait());
  // The count has not grown, so the reversal used the keys made for the ascending sort. Keys made
  // anew would bring it to twice the number of rows.
  QCOMPARE(away->load(), count);
  QCOMPARE(t.order(), expectedOrder(rows, 0, Qt::DescendingOrder));
}

void TestDataGrid::overtakenSortIsDropped_data() {
  QTest::addColumn<QString>("then");
  QTest::addColumn<int>("column");
  QTest::addColumn<Qt::SortOrder>("direction");
  QTest::addColumn<bool>("onlyCairo");
  QTest::addColumn<bool>("newRows");
  // The first value picks the request made while the sort by name is pending. The others describe
  // the state expected at the end, not the request: new rows and new columns end with column -1
  // because both clear the sort.
  QTest::newRow("another sort") << "sort count descending" << 2 << Qt::DescendingOrder << false << false;
  QTest::newRow("reversed") << "sort name descending" << 0 << Qt::DescendingOrder << false << false;
  QTest::newRow("server order") << "server order" << -1 << Qt::AscendingOrder << false << false;
  // A filter does not cancel the sort by name: the end state is the Cairo records in name order,
  // so the pending work has to be replaced by one that does both.
  QTest::newRow("a filter") << "filter" << 0 << Qt::AscendingOrder << true << false;
  QTest::newRow("a filter, then a sort") << "filter, sort count" << 2 << Qt::AscendingOrder << true << false;
  QTest::newRow("new rows") << "new rows" << -1 << Qt::AscendingOrder << false << true;
  QTest::newRow("new columns") << "new columns" << -1 << Qt::AscendingOrder << false << false;
}

// A sort by name is asked for, then something else before its rows come: the rows never show the
// sort by name, only what was asked last.
void TestDataGrid::overtakenSortIsDropped() {
  QFETCH(QString, then);
  QFETCH(int, column);
  QFETCH(Qt::SortOrder, direction);
  QFETCH(bool, onlyCairo);
  QFETCH(bool, newRows);
  const QVariantList rows = longDoctors(platform::DataGridModel::kRowsOrderedAway + 500);
  // Leaving out the first 300 makes this list 100 rows shorter than `rows`, so an order worked out
  // for the old rows could not pass for one of the new.
  const QVariantList fresh = longDoctors(platform::DataGridModel::kRowsOrderedAway + 700).mid(300);
  const auto cairo = [](const QVariant& r) { return field(r, "city") == "Cairo"; };
  GridUnderTest t(doctorColumns(), rows);
  QList<QList<int>> shown;  // the order at each change of the rows
  const auto note = [&] { shown << t.order(); };
  // Connected after the grid is filled and before the first sort, so `shown` holds just the
  // changes that the two requests lead to.
  connect(t.grid.model(), &QAbstractItemModel::modelReset, &t.grid, note);
  connect(t.grid.model(), &QAbstractItemModel::layoutChanged, &t.grid, note);

  t.grid.sortByColumn(0, Qt::AscendingOrder);
  // If the first sort were already done, nothing would be overtaken and the rest of the test would
  // prove nothing.
  QVERIFY(t.grid.rowsPending());
  if (then == "sort count descending") t.grid.sortByColumn(2, Qt::DescendingOrder);
  if (then == "sort name descending") t.grid.sortByColumn(0, Qt::DescendingOrder);
  if (then == "server order") t.grid.sortByColumn(-1, Qt::AscendingOrder);
  if (then.startsWith("filter")) t.grid.setFilter(cairo);
  // The row with both requests has already set its filter above, so this one overtakes the
  // filter's work in turn, and three requests are in play.
  if (then == "filter, sort count") t.grid.sortByColumn(2, Qt::AscendingOrder);
  if (then == "new rows") t.grid.setRows(fresh);
  if (then == "new columns") t.grid.setColumns(doctorColumns());
  QTRY_VERIFY(!t.grid.rowsPending());
  // The grid no longer waits for anything, but the dropped sort may still be running. Letting it
  // finish and deliver gives it the chance to show up in `shown` if it were wrongly taken.
  QVERIFY(workersSettled());

  const QList<int> expected = expectedOrder(newRows ? fresh : rows, column, direction,
                                            onlyCairo ? cairo : std::function<bool(const QVariant&)>());
  QCOMPARE(t.order(), expected);
  QCOMPARE(t.grid.sortColumn(), column);
  QCOMPARE(t.grid.view()->horizontalHeader()->sortIndicatorSection(), column);
  // Keeps the loop below from passing on an empty list. Each change seen must already be the final
  // order, so an overtaken order fails even if it was shown only for a moment.
  QVERIFY(!shown.isEmpty());
  for (const QList<int>& order : std::as_const(shown)) QCOMPARE(order, expected);
}

void TestDataGrid::longGridSelectionFollowsItsRecord() {
  const QVariantList rows = longDoctors(platform::DataGridModel::kRowsOrderedAway + 1000);
  GridUnderTest t(doctorColumns(), rows);
  QSignalSpy sorted(&t.grid, &DataGrid::sorted);
  tapCell(t.grid.view(), 2, 0);
  t.grid.sortByColumn(0, Qt::AscendingOrder);
  // The sort is pending, and the selection must be readable meanwhile.
  QCOMPARE(t.grid.selectedSourceIndex(), 2);
  // Chosen while the rows are being sorted: the record chosen is the one that follows.
  tapCell(t.grid.view(), 4, 0);
  QVERIFY(t.grid.rowsPending());
  QVERIFY(sorted.wait());
  const QList<int> byName = expectedOrder(rows, 0, Qt::AscendingOrder);
  QCOMPARE(t.grid.selectedSourceIndex(), 4);
  QCOMPARE(t.grid.view()->selectionModel()->selectedRows().size(), 1);
  // The place of source 4 in the expected order is the row it must have moved to. The current
  // index is checked as well as the selection, since the view keeps the two apart and keyboard
  // moves start from the current one.
  QCOMPARE(t.grid.view()->selectionModel()->selectedRows().first().row(), int(byName.indexOf(4)));
  QCOMPARE(t.grid.view()->currentIndex().row(), int(byName.indexOf(4)));
  // A filter that keeps it, then one that drops it.
  const QString city = field(rows[4], "city").toString();
  // Filtering a long grid is worker's work too, so the selection is read after rowsPending() has
  // turned false. The city is captured by value because the filter may run on another thread.
  t.grid.setFilter([city](const QVariant& r) { return field(r, "city") == city; });
  QVERIFY(t.grid.rowsPending());
  QTRY_VERIFY(!t.grid.rowsPending());
  QCOMPARE(t.grid.selectedSourceIndex(), 4);
  QCOMPARE(t.grid.selectedRecord(), rows[4]);
  t.grid.setFilter([city](const QVariant& r) { return field(r, "city") != city; });
  QTRY_VERIFY(!t.grid.rowsPending());
  QCOMPARE(t.grid.selectedSourceIndex(), -1);
}

void TestDataGrid::rowTapCountsHeaderAsZero() {
  GridUnderTest t;
  QSignalSpy tapped(&t.grid, &DataGrid::rowTapped);
  tapCell(t.grid.view(), 0, 1);
  QCOMPARE(tapped.count(), 1);
  // The number in the signal is the shown row plus one: the first row gives 1, and row 3 gives 4
  // further down. It is not a source index, so the record comes with it.
  QCOMPARE(tapped.at(0).at(0).toInt(), 1);
  QCOMPARE(field(tapped.at(0).at(1), "name").toString(), QStringLiteral("Nadia"));
  tapHeader(t.grid.view(), 2);  // count ascending: ahmed, Émile, Ahmed, Bassem, Nadia, Omar
  QCOMPARE(tapped.count(), 1);  // a header tap is no row tap
  tapCell(t.grid.view(), 3, 0);
  QCOMPARE(tapped.count(), 2);
  QCOMPARE(tapped.at(1).at(0).toInt(), 4);
  QCOMPARE(field(tapped.at(1).at(1), "name").toString(), QStringLiteral("Bassem"));
}

void TestDataGrid::rowActionReachesShownRecord_data() {
  QTest::addColumn<int>("sortColumn");
  QTest::addColumn<Qt::SortOrder>("direction");
  QTest::addColumn<bool>("onlyCairo");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("source");
  QTest::addColumn<QString>("name");
  QTest::newRow("server order") << -1 << Qt::AscendingOrder << false << 2 << 2 << "Omar";
  QTest::newRow("name ascending") << 0 << Qt::AscendingOrder << false << 0 << 1 << "ahmed";
  QTest::newRow("name descending") << 0 << Qt::DescendingOrder << false << 3 << 4 << "Bassem";
  QTest::newRow("count descending") << 2 << Qt::DescendingOrder << false << 0 << 2 << "Omar";
  QTest::newRow("filtered") << -1 << Qt::AscendingOrder << true << 1 << 2 << "Omar";
  QTest::newRow("filtered, name ascending") << 0 << Qt::AscendingOrder << true << 0 << 5 << "Ahmed";
  // The filter leaves 0, 2 and 5 with counts 12, 40 and 3, so descending shows 2, 0, 5 and row 2
  // is source 5. Row, filtered position and source index all differ in such cases, so mixing them
  // up is noticed.
  QTest::newRow("filtered, count descending") << 2 << Qt::DescendingOrder << true << 2 << 5 << "Ahmed";
}

void TestDataGrid::rowActionReachesShownRecord() {
  QFETCH(int, sortColumn);
  QFETCH(Qt::SortOrder, direction);
  QFETCH(bool, onlyCairo);
  QFETCH(int, row);
  QFETCH(int, source);
  QFETCH(QString, name);
  // Five columns need the wider window, so that the buttons in columns 3 and 4 can be clicked
  // without scrolling.
  GridUnderTest t(doctorColumns(true), doctors(), {900, 400});
  if (onlyCairo) t.grid.setFilter([](const QVariant& r) { return field(r, "city") == "Cairo"; });
  if (sortColumn >= 0) t.grid.sortByColumn(sortColumn, direction);
  // The signal carries the id of the action, the record and its source index. The spies start
  // after the sort and filter, so they count only what the taps cause.
  QSignalSpy actions(&t.grid, &DataGrid::actionTriggered);
  QSignalSpy tapped(&t.grid, &DataGrid::rowTapped);
  QSignalSpy activated(&t.grid, &DataGrid::rowActivated);

  tapCell(t.grid.view(), row, 4);  // the "Delete" button fills the middle of its cell
  QCOMPARE(actions.count(), 1);
  QCOMPARE(actions.at(0).at(0).toString(), QStringLiteral("delete"));
  QCOMPARE(field(actions.at(0).at(1), "name").toString(), name);
  QCOMPARE(actions.at(0).at(2).toInt(), source);
  QCOMPARE(tapped.count(), 0);  // the button took the tap

  tapCell(t.grid.view(), row, 3);
  QCOMPARE(actions.count(), 2);
  QCOMPARE(actions.at(1).at(0).toString(), QStringLiteral("edit"));
  QCOMPARE(actions.at(1).at(2).toInt(), source);

  // Beside the button the tap is a row tap.
  const QRect cell = t.grid.view()->visualRect(t.grid.model()->index(row, 4));
  // Two pixels from the cell's left edge lies outside the button, so the same cell gives a row tap
  // here and an action in its middle.
  QTest::mouseClick(t.grid.view()->viewport(), Qt::LeftButton, {},
                    QPoint(cell.left() + 2, cell.center().y()));
  QCOMPARE(actions.count(), 2);
  QCOMPARE(tapped.count(), 1);
  QCOMPARE(tapped.at(0).at(0).toInt(), row + 1);
  QCOMPARE(field(tapped.at(0).at(1), "name").toString(), name);

  // A double click comes after a press on the same row.
  const QRect nameCell = t.grid.view()->visualRect(t.grid.model()->index(row, 0));
  QTest::mouseClick(t.grid.view()->viewport(), Qt::LeftButton, {}, nameCell.center());
  // The press, release and double click follow the order a real mouse gives. A double click on its
  // own would reach a view that has no pressed row to compare it with.
  QTest::mouseDClick(t.grid.view()->viewport(), Qt::LeftButton, {}, nameCell.center());
  QCOMPARE(activated.count(), 1);
  QCOMPARE(field(activated.at(0).at(0), "name").toString(), name);
  QCOMPARE(activated.at(0).at(1).toInt(), source);
}

void TestDataGrid::oneRowSelectedAtATime() {
  GridUnderTest t;
  tapCell(t.grid.view(), 1, 0);
  // Ctrl would add to the selection in a view that allows several rows. Here it has to move the
  // selection from row 1 to row 3.
  QTest::mouseClick(t.grid.view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    t.grid.view()->visualRect(t.grid.model()->index(3, 0)).center());
  const QModelIndexList rows = t.grid.view()->selectionModel()->selectedRows();
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows.first().row(), 3);
  QCOMPARE(t.grid.selectedSourceIndex(), 3);
}

void TestDataGrid::frozenColumnsStayAndShareSelection() {
  // Six wide columns in 420 pixels and 60 rows in 300 make the grid scroll both ways.
  GridUnderTest t(wideColumns(6), numbers(60), {420, 300});
  t.grid.setFrozenColumns(1);
  QCoreApplication::processEvents();
  QTableView* view = t.grid.view();
  QTableView* frozen = t.grid.frozenView();
  QCOMPARE(frozen->objectName(), QStringLiteral("dataGridFrozen"));
  QVERIFY(frozen->isVisible());
  // The frozen view is a child of the main one and lies over its left edge. Both use the same
  // model and selection model, so a selection needs no copying, while scroll positions and column
  // widths belong to each view and have to be kept equal.
  QCOMPARE(frozen->parentWidget(), view);
  QCOMPARE(frozen->model(), view->model());
  QCOMPARE(frozen->selectionModel(), view->selectionModel());
  for (int column = 1; column < 6; ++column) QVERIFY(frozen->isColumnHidden(column));
  QCOMPARE(frozen->columnWidth(0), view->columnWidth(0));
  QCOMPARE(frozen->width(), view->columnWidth(0));
  const QRect placed = frozen->geometry();

  QScrollBar* sideways = view->horizontalScrollBar();
  QVERIFY(sideways->maximum() > 0);
  sideways->setValue(sideways->maximum());
  QCoreApplication::processEvents();
  QCOMPARE(frozen->geometry(), placed);
  QCOMPARE(frozen->columnViewportPosition(0), 0);
  // The main view scrolls its own copy of column 0 out of sight, while the frozen view keeps its
  // place and its column at 0.
  QVERIFY(view->columnViewportPosition(0) < 0);  // the data's own first column went under

  // The rows scroll together, either way.
  view->verticalScrollBar()->setValue(150);
  QCOMPARE(frozen->verticalScrollBar()->value(), 150);
  frozen->verticalScrollBar()->setValue(90);
  QCOMPARE(view->verticalScrollBar()->value(), 90);
  view->verticalScrollBar()->setValue(0);

  // A tap on the frozen columns selects the row in both, without scrolling the data back.
  tapCell(frozen, 4, 0);
  // Selecting a cell of column 0 could make the main view scroll back to show it, so the sideways
  // position is checked to be still at its maximum.
  QVERIFY(view->selectionModel()->isRowSelected(4, {}));
  QCOMPARE(t.grid.selectedSourceIndex(), 4);
  QCOMPARE(sideways->value(), sideways->maximum());
  tapCell(view, 2, 5);
  QVERIFY(frozen->selectionModel()->isRowSelected(2, {}));
  QCOMPARE(view->selectionModel()->selectedRows().size(), 1);
  QVERIFY(t.grid.grab().save(picturePath("data-grid-frozen-scrolled.png")));

  // Widths follow when the grid refits, and the frozen columns after a reset of the rows.
  t.grid.setRows(numbers(5));
  QCOMPARE(frozen->columnWidth(0), view->columnWidth(0));
  QVERIFY(frozen->isColumnHidden(3));
  t.grid.setFrozenColumns(0);
  QVERIFY(!frozen->isVisible());
}

void TestDataGrid::spanningSummaryStaysInViewWhenScrolled() {
  GridUnderTest t(wideColumns(6), numbers(3), {300, 300});
  QVERIFY(t.exposed);
  t.grid.setFrozenColumns(1);
  t.grid.setSummaryRowsSpanning(true);
  t.grid.setSummaryRows({[](int column, const QVariantList& records) -> QVariant {
    return column == 0 ? QVariant(QStringLiteral("Rows: %1").arg(records.size())) : QVariant();
  }});
  QCoreApplication::processEvents();
  QTableView* summary = t.grid.summaryView();
  // In spanning mode the text of column 0 takes the whole line across all six columns. A frozen
  // copy of the summary would cover part of it, so there is none to be seen even with a frozen
  // column set.
  QCOMPARE(summary->columnSpan(0, 0), 6);
  QVERIFY(!t.grid.frozenSummaryView() || !t.grid.frozenSummaryView()->isVisible());
  QVERIFY(t.grid.view()->horizontalScrollBar()->maximum() > 0);
  t.grid.view()->horizontalScrollBar()->setValue(t.grid.view()->horizontalScrollBar()->maximum());
  QCoreApplication::processEvents();
  // The line is written within what the window shows, whatever the data's scrolling.
  QCOMPARE(summary->horizontalScrollBar()->value(), 0);
  // Its width takes no part in fitting the columns.
  t.grid.setSummaryRows({[](int column, const QVariantList&) -> QVariant {
    return column == 0 ? QVariant(QString(400, u'x')) : QVariant();
  }});
  t.grid.fitColumns();
  QVERIFY(t.grid.view()->columnWidth(0) < 400);
}

void TestDataGrid::summaryRowsStayBelowAndFollowFilter() {
  GridUnderTest t;
  t.grid.setFrozenColumns(1);
  // Each function makes one summary row and is asked once per column, with the records the filter
  // keeps. An invalid value leaves the cell empty.
  t.grid.setSummaryRows({[](int column, const QVariantList& records) -> QVariant {
                           if (column == 0) return QStringLiteral("Total");
                           if (column != 2) return {};
                           double sum = 0;
                           for (const QVariant& r : records) sum += field(r, "count").toDouble();
                           return sum;
                         },
                         [](int column, const QVariantList& records) -> QVariant {
                           return column == 0 ? QVariant(QStringLiteral("Rows")) : QVariant(records.size());
                         }});
  QCoreApplication::processEvents();
  QAbstractItemModel* summary = t.grid.summaryModel();
  QTableView* summaryView = t.grid.summaryView();
  QCOMPARE(summaryView->objectName(), QStringLiteral("dataGridSummary"));
  QVERIFY(summaryView->isVisible());
  QCOMPARE(summary->rowCount(), 2);
  QCOMPARE(summary->index(0, 0).data().toString(), QStringLiteral("Total"));
  // 12 + 3 + 40 + 3 + 7 + 3 = 68. The sum is a double, yet it shows without a decimal part.
  QCOMPARE(summary->index(0, 2).data().toString(), QStringLiteral("68"));
  QCOMPARE(summary->index(1, 1).data().toString(), QStringLiteral("6"));
  QVERIFY(summaryView->geometry().top() >= t.grid.view()->geometry().bottom());
  QCOMPARE(summaryView->columnWidth(2), t.grid.view()->columnWidth(2));
  QCOMPARE(t.grid.frozenSummaryView()->objectName(), QStringLiteral("dataGridSummaryFrozen"));
  QVERIFY(t.grid.frozenSummaryView()->isVisible());

  // Sorting moves the data, not the summary.
  tapHeader(t.grid.view(), 2);
  // The second tap makes the counts descend, which puts Omar (2) with 40 on top. The summary has
  // its own model, so its rows take no part in the sort.
  tapHeader(t.grid.view(), 2);
  QCOMPARE(t.grid.sourceIndexAt(0), 2);
  QCOMPARE(summary->index(0, 0).data().toString(), QStringLiteral("Total"));
  QCOMPARE(summary->index(0, 2).data().toString(), QStringLiteral("68"));
  QCOMPARE(summary->index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

  // It counts what the filter keeps.
  t.grid.setFilter([](const QVariant& r) { return field(r, "city") == "Cairo"; });
  // The Cairo records are 0, 2 and 5: 12 + 40 + 3 = 55. The new sum is read straight after the
  // filter is set, with no other call to refresh it.
  QCOMPARE(summary->index(0, 2).data().toString(), QStringLiteral("55"));
  QCOMPARE(summary->index(1, 1).data().toString(), QStringLiteral("3"));
  // An empty list takes the summary away and hides its view.
  t.grid.setSummaryRows({});
  QVERIFY(!summaryView->isVisible());
}

void TestDataGrid::filterKeepsMatchingRows() {
  GridUnderTest t;
  QString city = QStringLiteral("Cairo");
  // Captures `city` by reference, so the test can change what the filter accepts. The grid cannot
  // notice such a change, so refilter() has to follow each one.
  t.grid.setFilter([&city](const QVariant& r) { return field(r, "city") == city; });
  QCOMPARE(t.order(), QList<int>({0, 2, 5}));
  // The filter keeps the sort; the sort keeps the filter.
  tapHeader(t.grid.view(), 0);
  QCOMPARE(t.order(), QList<int>({5, 0, 2}));
  tapCell(t.grid.view(), 1, 0);  // Nadia
  QCOMPARE(t.grid.selectedSourceIndex(), 0);
  city = QStringLiteral("Giza");
  t.grid.refilter();
  // The sort by name is still in force: ahmed (1) comes before Bassem (4).
  QCOMPARE(t.order(), QList<int>({1, 4}));
  QCOMPARE(t.grid.selectedSourceIndex(), -1);  // Nadia went with the filter
  tapCell(t.grid.view(), 1, 0);                // Bassem
  city = QStringLiteral("Nowhere");
  t.grid.refilter();
  QCOMPARE(t.grid.rowCount(), 0);
  // With no rows left, a row number out of range gives an invalid record and source index -1.
  QVERIFY(!t.grid.recordAt(0).isValid());
  QCOMPARE(t.grid.sourceIndexAt(0), -1);
  t.grid.setFilter({});
  QCOMPARE(t.order(), QList<int>({1, 5, 4, 3, 0, 2}));
  // A selection lost to a filter does not return when the filter is lifted, although the rows do,
  // and in their sorted order.
  QCOMPARE(t.grid.selectedSourceIndex(), -1);
  tapCell(t.grid.view(), 2, 0);  // Bassem, kept by the next filter
  city = QStringLiteral("Giza");
  t.grid.setFilter([&city](const QVariant& r) { return field(r, "city") == city; });
  QCOMPARE(t.grid.selectedSourceIndex(), 4);
}

void TestDataGrid::resizedColumnKeepsItsWidth() {
  GridUnderTest t;
  QTableView* view = t.grid.view();
  QHeaderView* header = view->horizontalHeader();
  // Columns cannot be dragged until setColumnsResizable(true) makes them interactive.
  QCOMPARE(header->sectionResizeMode(1), QHeaderView::Fixed);
  t.grid.setColumnsResizable(true);
  QCOMPARE(header->sectionResizeMode(1), QHeaderView::Interactive);
  // The user drags the right edge of "City" 60 pixels to the right.
  const int before = view->columnWidth(1);
  // The last pixel inside the section, within the strip where a header takes a press as the start
  // of a resize.
  const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
  const int y = header->height() / 2;
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
  // Both moves are measured from the press, so the width grows by 60 and not by 30 + 60.
  QTest::mouseMove(header->viewport(), QPoint(edge + 30, y));
  QTest::mouseMove(header->viewport(), QPoint(edge + 60, y));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 60, y));
  QTRY_COMPARE(view->columnWidth(1), before + 60);
  // Fitting again (new rows) keeps it; the other columns still fill the view.
  t.grid.setRows(doctors().mid(0, 2));
  t.grid.fitColumns();
  QCOMPARE(view->columnWidth(1), before + 60);
  // The dragged column is left out when the spare width is shared out, and the other two take up
  // exactly what remains of the viewport.
  QCOMPARE(view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2), view->viewport()->width());
  // New columns are fitted anew.
  t.grid.setColumns(doctorColumns());
  t.grid.fitColumns();
  QVERIFY(view->columnWidth(1) != before + 60);
}

void TestDataGrid::columnsFitRowsInView() {
  QVariantList rows = numbers(10000);
  const QString wide = QString(200, QLatin1Char('W'));
  QList<GridColumn> columns{
      {"Id", [](const QVariant& r) { return r; }, true},
      {"Name",
       [wide](const QVariant& r) { return r.toInt() == 5000 ? wide : QStringLiteral("n%1").arg(r.toInt()); }},
  };
  GridUnderTest t(columns, rows, {300, 300});
  const int wideText = t.grid.fontMetrics().horizontalAdvance(wide);
  QTableView* view = t.grid.view();
  QVERIFY(view->columnWidth(1) < wideText);
  QVERIFY(view->columnWidth(0) >= view->horizontalHeader()->sectionSizeHint(0));
  const int rowHeight = view->rowHeight(0);
  // Puts row 4995 at the top, so row 5000 is the sixth in view. The widths must follow the
  // scrolling at once, in both directions, as nothing runs the event loop in between.
  view->verticalScrollBar()->setValue(4995 * rowHeight);
  QVERIFY(view->columnWidth(1) > wideText);
  view->verticalScrollBar()->setValue(0);
  QVERIFY(view->columnWidth(1) < wideText);
  // A sort that brings the row into view fits it too ("WWW..." sorts after "n..."); a grid this
  // long sorts on a worker.
  QSignalSpy sorted(&t.grid, &DataGrid::sorted);
  t.grid.sortByColumn(1, Qt::DescendingOrder);
  QVERIFY(sorted.wait());
  QCOMPARE(t.grid.sourceIndexAt(0), 5000);
  QVERIFY(view->columnWidth(1) > wideText);
  // Narrow content shares out the spare width: the columns fill the view.
  t.grid.setRows(numbers(3));
  QCOMPARE(view->columnWidth(0) + view->columnWidth(1), view->viewport()->width());
}

void TestDataGrid::cellTextIsPlain() {
  const QString markup = QStringLiteral("<b>Nadia</b> &amp; <i>co</i>");
  GridUnderTest t(doctorColumns(), {doctor(markup, "<br>", 1)});
  QCOMPARE(t.grid.model()->index(0, 0).data().toString(), markup);
  QCOMPARE(t.grid.model()->index(0, 1).data().toString(), QStringLiteral("<br>"));
  // The column is as wide as the markup written out, which rendered rich text would not need.
  QVERIFY(t.grid.view()->columnWidth(0) > t.grid.fontMetrics().horizontalAdvance(markup));
  // What is painted is the text itself: the cell matches the markup drawn as plain text.
  QTableView* view = t.grid.view();
  const QRect cell = view->visualRect(t.grid.model()->index(0, 0));
  const QImage shown = view->viewport()->grab(cell).toImage();
  QImage plain(shown.size(), QImage::Format_ARGB32);
  plain.fill(Qt::transparent);
  {
    QPainter painter(&plain);
    painter.setFont(view->font());
    painter.drawText(plain.rect(), Qt::AlignCenter | Qt::TextSingleLine, markup);
  }
  // Compare where the ink is: the columns of pixels that have text.
  auto inkSpan = [](const QImage& image, QColor background) {
    int left = image.width(), right = -1;
    for (int x = 0; x < image.width(); ++x)
      for (int y = 2; y < image.height() - 2; ++y)
        if (image.pixelColor(x, y) != background) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return std::pair(left, right);
  };
  // The two images need not place the text at the same x, so the widths of the ink are compared
  // and not the positions: ink from 40 to 200 matches ink from 42 to 202. Two pixels are allowed
  // for rounding.
  const auto [shownLeft, shownRight] = inkSpan(shown, shown.pixelColor(1, 1));
  const auto [plainLeft, plainRight] = inkSpan(plain, Qt::transparent);
  QVERIFY2(
      std::abs((shownRight - shownLeft) - (plainRight - plainLeft)) <= 2,
      qPrintable(
          QStringLiteral("%1-%2 vs %3-%4").arg(shownLeft).arg(shownRight).arg(plainLeft).arg(plainRight)));
}

void TestDataGrid::centeredTextCellShowsValueCentred_data() {
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QString>("text");
  // The value is wrapped because the type put into the table must be the type of the column, here
  // QVariant.
  QTest::newRow("text") << QVariant("Cairo") << "Cairo";
  QTest::newRow("markup stays text") << QVariant("<b>x</b>") << "<b>x</b>";
  QTest::newRow("whole double") << QVariant(12.0) << "12";
  // Shown in full digits, since a general number format could switch to an exponent at this size.
  // Whole doubles also lose their decimal part, while 2.5 keeps it.
  QTest::newRow("large whole double") << QVariant(1234567.0) << "1234567";
  QTest::newRow("fraction") << QVariant(2.5) << "2.5";
  QTest::newRow("integer") << QVariant(-7) << "-7";
  QTest::newRow("null") << QVariant() << "";
  QTest::newRow("bool") << QVariant(true) << "true";
}

void TestDataGrid::centeredTextCellShowsValueCentred() {
  QFETCH(QVariant, value);
  QFETCH(QString, text);
  const platform::GridCell cell = centeredTextCell();
  QCOMPARE(cell.alignment, Qt::Alignment(Qt::AlignCenter));
  QCOMPARE(cell.padding, 0);
  // Without a paint function the grid writes the text itself.
  QVERIFY(!cell.paint);
  QCOMPARE(cell.text(value), text);
  // The same value goes through a grid with the record itself as the value, which shows that the
  // model uses the cell's text and alignment.
  GridUnderTest t({{"Value", [](const QVariant& r) { return r; }, false, cell}}, {value});
  QCOMPARE(t.grid.model()->index(0, 0).data().toString(), text);
  QCOMPARE(t.grid.model()->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

// The grid writes its cells from texts it shaped once; they show as the painter writes them: in
// place for a Latin text however aligned, elided when too wide, and within a pixel for an Arabic one
// (its fallback font's line is lower than the grid's font's).
void TestDataGrid::cellsWrittenAsThePainterWritesThem_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("alignment");
  QTest::addColumn<int>("tolerance");
  const int vcenter = Qt::AlignVCenter;
  QTest::newRow("left") << QStringLiteral("Nadia Hassan 12") << int(Qt::AlignLeft | vcenter) << 0;
  QTest::newRow("centred") << QStringLiteral("Giza") << int(Qt::AlignHCenter | vcenter) << 0;
  QTest::newRow("right") << QStringLiteral("1,250.5") << int(Qt::AlignRight | vcenter) << 0;
  // Eighty letters do not fit the 200 pixels the column is given, so this row compares where the
  // two ways of writing cut the text and put the dots.
  QTest::newRow("too wide") << QString(80, QLatin1Char('W')) << int(Qt::AlignLeft | vcenter) << 0;
  QTest::newRow("Arabic, centred") << QStringLiteral("أحمد علي حسن") << int(Qt::AlignHCenter | vcenter) << 1;
  QTest::newRow("Arabic, right") << QStringLiteral("د. سارة ٤٥") << int(Qt::AlignRight | vcenter) << 1;
}

void TestDataGrid::cellsWrittenAsThePainterWritesThem() {
  QFETCH(QString, text);
  QFETCH(int, alignment);
  QFETCH(int, tolerance);
  // Builds the same grid twice, differing only in who writes the cell: a paint function that uses
  // QPainter, or the grid itself. Everything else, such as background and lines, is then the same
  // in both images.
  const auto shown = [&](bool byPainter) {
    platform::GridCell cell;
    cell.alignment = Qt::Alignment(alignment);
    if (byPainter)
      cell.paint = [alignment](QPainter* painter, const QRect& rect, const QVariant& value, const QVariant&) {
        // The painter does not shorten text by itself, so it is elided here to the width of the
        // rectangle it is given.
        const QString fitted =
            painter->fontMetrics().elidedText(value.toString(), Qt::ElideRight, rect.width());
        painter->drawText(rect, alignment | Qt::TextSingleLine, fitted);
      };
    GridColumn column{"Name", [](const QVariant& r) { return r; }, false, cell};
    GridUnderTest t({column, {"Other", [](const QVariant&) { return QStringLiteral("x"); }}}, {text},
                    {300, 200});
    // The widest text does not widen its column past the grid.
    t.grid.view()->horizontalHeader()->resizeSection(0, 200);
    QTableView* view = t.grid.view();
    return view->viewport()->grab(view->visualRect(t.grid.model()->index(0, 0))).toImage();
  };
  const QImage expected = shown(true);
  const QImage actual = shown(false);
  // With no tolerance the images must match pixel for pixel. A shifted text can never do that, so
  // the Arabic rows compare the bounds of the ink instead.
  if (tolerance == 0) {
    QCOMPARE(actual, expected);
    return;
  }
  // Where the text's ink is: the row's line along the cell's bottom left out.
  const auto ink = [](const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    // Starts as a null rectangle, which a union ignores, so the first pixel of ink sets the bounds
    // and the later ones widen them.
    QRect bounds;
    for (int y = 0; y < image.height() - 1; ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != background) bounds |= QRect(x, y, 1, 1);
    return bounds;
  };
  const QRect want = ink(expected);
  const QRect got = ink(actual);
  // An expected image without ink would leave nothing to compare the position with.
  QVERIFY(!want.isEmpty());
  QVERIFY2(std::abs(got.left() - want.left()) <= tolerance && std::abs(got.top() - want.top()) <= tolerance &&
               std::abs(got.right() - want.right()) <= tolerance &&
               std::abs(got.bottom() - want.bottom()) <= tolerance,
           qPrintable(QStringLiteral("drawn at %1,%2 %3x%4, written by the painter at %5,%6 %7x%8")
                          .arg(got.x())
                          .arg(got.y())
                          .arg(got.width())
                          .arg(got.height())
                          .arg(want.x())
                          .arg(want.y())
                          .arg(want.width())
                          .arg(want.height())));
}

void TestDataGrid::failingCallerFunctionShowsEmpty() {
  QList<GridColumn> columns = doctorColumns();
  // An exception from the caller's function must not leave the grid, since it is called while the
  // model is read and while keys are made for a sort. Omar's city then counts as empty text, and
  // the other rows are not affected.
  columns[1].value = [](const QVariant& r) -> QVariant {
    if (field(r, "name") == "Omar") throw std::runtime_error("bad record");
    return field(r, "city");
  };
  GridUnderTest t(columns);
  QCOMPARE(t.grid.model()->index(2, 1).data().toString(), QString());
  QCOMPARE(t.grid.model()->index(0, 1).data().toString(), QStringLiteral("Cairo"));
  // Ascending by city, an empty text comes before "Alexandria", so the failing record moves to the
  // top instead of stopping the sort.
  tapHeader(t.grid.view(), 1);
  QCOMPARE(t.grid.sourceIndexAt(0), 2);  // its empty text sorts first
  t.grid.setFilter([](const QVariant&) -> bool { throw std::runtime_error("bad filter"); });
  QCOMPARE(t.grid.rowCount(), 6);  // a failing filter drops nothing
}

void TestDataGrid::picturesInBothModes() {
  for (const bool dark : {false, true}) {
    // A new application for each mode, so that neither the colours nor the page of the first carry
    // over into the second.
    testing_support::AppFixture app({800, 500}, {{"isDarkMode", dark}});
    app.addPage("/grid", [](platform::PageContext&, QWidget* page) {
      if (auto* label = qobject_cast<QLabel*>(page)) label->clear();
      auto* layout = new QVBoxLayout(page);
      auto* grid = new DataGrid;
      QList<GridColumn> columns = doctorColumns(true);
      grid->setColumns(columns);
      grid->setRows(doctors());
      grid->setFrozenColumns(1);
      grid->setSummaryRows({[](int column, const QVariantList& records) -> QVariant {
        if (column == 0) return QStringLiteral("Total");
        if (column != 2) return {};
        double sum = 0;
        for (const QVariant& r : records) sum += field(r, "count").toDouble();
        return sum;
      }});
      // The layout also makes the page the grid's parent, and so its owner.
      layout->addWidget(grid);
    });
    app.router().offAllNamed("/grid");
    DataGrid* grid = nullptr;
    // The route is built over later turns of the event loop. The condition assigns `grid` each
    // time it is tried, so the pointer is valid once it holds.
    QTRY_VERIFY((grid = app.window().findChild<DataGrid*>()) && grid->isVisible());
    tapHeader(grid->view(), 0);
    // Row 1 after the sort by name is Ahmed (5), and the selected row shows in the picture.
    tapCell(grid->view(), 1, 1);
    QCoreApplication::processEvents();
    const QImage picture = app.window().grab().toImage();
    QVERIFY(picture.save(picturePath(dark ? "data-grid-dark.png" : "data-grid-light.png")));
    // The selected row is in the accent colour, in both modes.
    const QRect cell = grid->view()->visualRect(grid->model()->index(1, 1));
    // The picture is of the whole window, so the point is mapped from the viewport to it. Three
    // pixels in from the cell's corner lies beside the centred text, on plain row background.
    const QPoint inRow =
        grid->view()->viewport()->mapTo(&app.window(), QPoint(cell.left() + 3, cell.top() + 3));
    QCOMPARE(picture.pixelColor(inRow), AppColors::accent());
  }
}

// Makes a main() with a QApplication, which widgets need. The .moc file is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestDataGrid)
#include "tst_data_grid.moc"
