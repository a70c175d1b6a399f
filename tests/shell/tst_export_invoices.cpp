// The invoice export: the zones offered and sent, what the export posts, the workbook it leaves and
// opens, and how it fails.
#include "drug_store_fixture.h"
#include "test_await.h"

#include "control/drug_store/export_con.h"
#include "view/drug_store/cached_entry_row.h"

#include "model/theme/app_colors.h"
#include "model/theme/apptheme.h"

#include "model/constant/applist.h"
#include "platform/widgets/item_list.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <csignal>

#include <sys/resource.h>

using namespace drug_store_testing;

namespace {
const char* kExport = "/API2/drug_store/export/export_by_all.php";

// While it stands, no file of the process grows past `bytes`: a write past that fails the way a
// full disk fails it (EFBIG rather than ENOSPC), whoever the test runs as.
struct FileSizeLimit {
  // The earlier limit is read first so that it can be put back. SIGXFSZ would by default end the
  // process; with it ignored, the write returns an error that the program can handle.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_before);
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. A process without privileges cannot raise a hard limit
    // again, so lowering that one would make the change permanent.
    const rlimit limit{bytes, m_before.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler does, so at no point is the low limit in force
    // together with the deadly default action.
    setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_signal);
  }
  // A copy would restore the limit when it is destroyed, while the original is still meant to hold
  // it down.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_before{};
  void (*m_signal)(int) = nullptr;
};

// Opens the export screen over the drug-store home for a given role and zone. The zone is one
// text, several being joined by ", ", and an invalid QVariant stands for a user without one.
struct Export : ScreenFixture {
  explicit Export(const QVariant& rule, const QVariant& zone) : ScreenFixture(options(rule, zone)) {
    openAlone("/DrugStoreHome");
    open("/ExportInvoicesView");
    // The result is kept in a field because a constructor cannot stop the test that runs it; each
    // test checks it first.
    ready = QTest::qWaitFor([this] { return con() && find("exportInvoices"); });
  }
  static Options options(const QVariant& rule, const QVariant& zone) {
    Options options = InvoiceForm::options();
    options.session.insert("rule", rule);
    options.session.insert("zone", zone);
    // InvoiceForm's options may list this route among their pages; it is taken out because con()
    // needs the export screen's own controller.
    options.pages.removeAll("/ExportInvoicesView");
    return options;
  }
  bool ready = false;
  ExportCon* con() const { return controller<ExportCon>(); }
};
}  // namespace

// Most tests follow one path: build an Export, script the reply of kExport, set a date range, run
// generateExcelFromApi(), then look at the request, the file, the notices and the progress.
// recordOpens() or a channel handler has to be in place before the run, since it catches the
// request to open the workbook. The remaining tests cover the zones, the date field and the rows
// of the region menu.
class TestExportInvoices : public QObject {
  Q_OBJECT
 private slots:
  void zonesOffered_data();
  void zonesOffered();
  void zoneSent_data();
  void zoneSent();
  void exportWritesAndOpensTheWorkbook_data();
  void exportWritesAndOpensTheWorkbook();
  void failedExportTellsNoData_data();
  void failedExportTellsNoData();
  void workbookNoApplicationOpensIsSavedAndSaysWhere();
  void workbookIsWrittenOffTheUiThread();
  void failedWriteLeavesNothingBehind_data();
  void failedWriteLeavesNothingBehind();
  void noZoneExportsNothing();
  void headedByItsPictureAndDateOffersTheInvoiceYears();
  void regionChoicesShowTheirZone();
  void choiceRowsReadInBothModes_data();
  void choiceRowsReadInBothModes();
};

void TestExportInvoices::zonesOffered_data() {
  QTest::addColumn<QVariant>("rule");
  QTest::addColumn<QVariant>("zone");
  QTest::addColumn<QStringList>("offered");
  // The stored zone must not narrow the list for this role.
  QTest::newRow("company-wide") << QVariant("2") << QVariant("البصرة") << AppList::zonesList();
  // The second zone is expected without a leading space, so the blank after the comma belongs to
  // the separator.
  QTest::newRow("two zones") << QVariant("1") << QVariant("البصرة, ذي قار")
                             << QStringList{"البصرة", "ذي قار"};
  // Without a zone the list is not empty but holds one empty entry.
  QTest::newRow("no zone") << QVariant("1") << QVariant() << QStringList{""};
}

void TestExportInvoices::zonesOffered() {
  QFETCH(QVariant, rule);
  QFETCH(QVariant, zone);
  QFETCH(QStringList, offered);
  Export f(rule, zone);
  QVERIFY(f.ready);
  QCOMPARE(f.con()->userZoneList, offered);
  // The first row takes its expectation from the same function that the screen may use, so the
  // count is fixed here separately.
  QCOMPARE(AppList::zonesList().size(), 19);
}

void TestExportInvoices::zoneSent_data() {
  QTest::addColumn<QVariant>("rule");
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("sent");
  // For rule "2" an empty zone is a valid thing to send, whereas a leader who chose none falls
  // back to the zones of the session.
  QTest::newRow("company-wide, none chosen") << QVariant("2") << ""
                                             << "";
  QTest::newRow("leader, none chosen") << QVariant("1") << ""
                                       << "البصرة, ذي قار";
  QTest::newRow("two chosen") << QVariant("1") << "البصرة, ذي قار"
                              << "البصرة, ذي قار";
}

void TestExportInvoices::zoneSent() {
  QFETCH(QVariant, rule);
  QFETCH(QString, chosen);
  QFETCH(QString, sent);
  Export f(rule, "البصرة, ذي قار");
  QVERIFY(f.ready);
  f.con()->zoneText.setText(chosen);
  // Compared as an optional: an empty string that is sent differs from nullopt, which
  // noZoneExportsNothing expects.
  QCOMPARE(f.con()->exportZone(), std::optional<QString>(sent));
}

void TestExportInvoices::exportWritesAndOpensTheWorkbook_data() {
  QTest::addColumn<bool>("summary");
  QTest::addColumn<QByteArray>("body");
  QTest::newRow("detail")
      << false
      << QByteArray(R"({"status":"success","data":[{"invoice_id":3,"name":"Velocor","quantity":2}]})");
  // Summary rows have another shape: no invoice_id, and a total_quantity that comes as text where
  // the detail row has a number.
  QTest::newRow("summary") << true
                           << QByteArray(
                                  R"({"status":"success","data":[{"name":"Velocor","total_quantity":"2"}]})");
}

void TestExportInvoices::exportWritesAndOpensTheWorkbook() {
  QFETCH(bool, summary);
  QFETCH(QByteArray, body);
  Export f("1", "البصرة");
  QVERIFY(f.ready);
  const auto opened = f.recordOpens();
  f.backend.script(kExport, ScriptedReply::json(body));
  f.con()->setDateRange("2026-12-01", "2026-12-15");
  f.con()->regionText.setText("العشار,الجزائر");
  f.con()->itemText.setText("Velocor");
  f.con()->summary.set(summary);
  for (int run = 0; run < 2; ++run) await(f.con()->generateExcelFromApi());  // a second replaces the first
  const RecordedRequest sent = f.backend.requestsTo(kExport).first();
  // The names are compared as a list, so their order in the request counts as well.
  QCOMPARE(sent.fieldNames(),
           (QStringList{"dbName", "startDate", "endDate", "zone", "region", "items", "sumOnly"}));
  // No zone was chosen in this test; the value comes from the session.
  QCOMPARE(sent.field("zone"), QStringLiteral("البصرة"));
  QCOMPARE(sent.field("region"), QStringLiteral("العشار,الجزائر"));
  QCOMPARE(sent.field("sumOnly"), summary ? QStringLiteral("true") : QStringLiteral("false"));
  QCOMPARE(opened->size(), 2);
  QCOMPARE(QFileInfo(opened->first()).fileName(), QStringLiteral("Invoices.xlsx"));
  QVERIFY(QFileInfo(opened->first()).size() > 0);
  // The partial file must be gone from beside the finished workbook, also after the second run has
  // replaced the first.
  QVERIFY(!QFileInfo::exists(opened->first() + ".part"));
  QCOMPARE(f.con()->progress.get(), 100.0);
  QTRY_COMPARE(f.find<QLabel>("exportProgress")->text(), QStringLiteral("Download Complete!"));
}

// Three different causes, a refusal, a server error and a row that lacks its fields, have to end
// in the same notice.
void TestExportInvoices::failedExportTellsNoData_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("status");
  QTest::newRow("status fail") << QByteArray(R"({"status":"fail"})") << 200;
  QTest::newRow("http 500") << QByteArray("{}") << 500;
  // The reply reports success, but its row has neither invoice_id nor name; one such row fails the
  // export as a whole.
  QTest::newRow("unreadable row") << QByteArray(R"({"status":"success","data":[{"quantity":"2"}]})") << 200;
}

void TestExportInvoices::failedExportTellsNoData() {
  QFETCH(QByteArray, body);
  QFETCH(int, status);
  Export f("1", "البصرة");
  QVERIFY(f.ready);
  const auto opened = f.recordOpens();
  f.backend.script(kExport, ScriptedReply::json(body, status));
  f.con()->setDateRange("2026-12-01", "2026-12-15");
  await(f.con()->generateExcelFromApi());
  QCOMPARE(lastTold(f), QStringLiteral("No invoices found for the selected criteria."));
  QCOMPARE(f.probe->told().last().title, QStringLiteral("No Data"));
  QVERIFY(opened->isEmpty());
  // A failed export must not reach the value that the successful runs end on.
  QVERIFY(f.con()->progress.get() < 100.0);
}

void TestExportInvoices::workbookNoApplicationOpensIsSavedAndSaysWhere() {
  Export f("1", "البصرة");
  QVERIFY(f.ready);
  // The desktop has no application for the workbook, as the open-file plugin answers then.
  auto asked = std::make_shared<QStringList>();
  // The lambda holds the shared pointer by value, so the list lives as long as the handler does,
  // even if that is longer than the test's own variable.
  f.app->testEngine().channels().setHandler(engine::plugin_channels::kOpenFile, [asked](
                                                                                    const QString&,
                                                                                    const QVariant& arguments,
                                                                                    const engine::
                                                                                        ChannelReply& reply) {
    *asked << arguments.toMap().value("path").toString();
    // The plugin reports this case through success() with a type, not as an error, so the
    // controller has to read the type to notice it.
    reply.success(QVariantMap{{"type", "noAppToOpen"}, {"message", "no application opens Invoices.xlsx"}});
  });
  f.backend.script(
      kExport,
      ScriptedReply::json(R"({"status":"success","data":[{"invoice_id":3,"name":"Velocor","quantity":2}]})"));
  f.con()->setDateRange("2026-12-01", "2026-12-15");
  await(f.con()->generateExcelFromApi());
  QCOMPARE(asked->size(), 1);
  QVERIFY(QFileInfo(asked->first()).size() > 0);
  const platform::Notice told = f.probe->told().last();
  QCOMPARE(told.title, QStringLiteral("Workbook Saved"));
  QCOMPARE(told.text, QStringLiteral("The invoices were saved as %1, but no application opened it.")
                          .arg(QDir::toNativeSeparators(asked->first())));
  // All notices are searched, not just the last, since a wrong "no invoices" could have been told
  // before the right one.
  for (const platform::Notice& notice : f.probe->told())
    QVERIFY(notice.text != QStringLiteral("No invoices found for the selected criteria."));
  // The progress line ends rather than stand at a percentage.
  QCOMPARE(f.con()->progress.get(), 100.0);
  QTRY_COMPARE(f.find<QLabel>("exportProgress")->text(), QStringLiteral("Download Complete!"));
}

namespace {
// The threads the named steps of the program ran on, while it stands.
struct StepThreads {
  // A filter rather than rules: the test runner's QT_LOGGING_RULES would win over rules.
  StepThreads() {
    // The handler and the filter belong to the whole process and are put back in the destructor.
    // While they are set, the steps category is switched on and its messages are collected.
    s_previous = qInstallMessageHandler(&StepThreads::note);
    s_previousFilter = QLoggingCategory::installFilter(&StepThreads::filter);
  }
  ~StepThreads() {
    QLoggingCategory::installFilter(s_previousFilter);
    qInstallMessageHandler(s_previous);
  }
  StepThreads(const StepThreads&) = delete;
  StepThreads& operator=(const StepThreads&) = delete;
  // The threads of every step whose text starts with `name`.
  static QList<QThread*> of(const QString& name) {
    // note() runs on whichever thread logs, so the list is read under the same lock that guards
    // the appending.
    const QMutexLocker lock(&s_guard);
    QList<QThread*> threads;
    for (const auto& [text, thread] : std::as_const(s_steps))
      if (text.startsWith(name)) threads << thread;
    return threads;
  }

 private:
  static void note(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && qstrcmp(context.category, "velmora.steps") == 0) {
      const QMutexLocker lock(&s_guard);
      // Qt calls the handler on the thread that logs, so the current thread here is the one that
      // ran the step. These messages are kept and not passed on to the previous handler.
      s_steps.append({message, QThread::currentThread()});
      return;
    }
    if (s_previous) s_previous(type, context, message);
  }
  static void filter(QLoggingCategory* category) {
    // The earlier filter decides first and the steps category is enabled after it, so it cannot
    // switch the category off again. The pointer can still be null here: installFilter runs the
    // new filter over the registered categories before it returns the old one.
    if (s_previousFilter) s_previousFilter(category);
    if (qstrcmp(category->categoryName(), "velmora.steps") == 0) category->setEnabled(QtDebugMsg, true);
  }
  // Qt takes plain function pointers without user data, so the state has to be static, and only
  // one StepThreads may stand at a time.
  static inline QtMessageHandler s_previous = nullptr;
  static inline QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
  static inline QMutex s_guard;
  // The list is not emptied on destruction; a second use in the same process would also find the
  // steps of the first.
  static inline QList<QPair<QString, QThread*>> s_steps;
};
}  // namespace

// The workbook is written by a worker: the screen goes on being drawn and answering meanwhile.
void TestExportInvoices::workbookIsWrittenOffTheUiThread() {
  Export f("1", "البصرة");
  QVERIFY(f.ready);
  const auto opened = f.recordOpens();
  f.backend.script(
      kExport,
      ScriptedReply::json(R"({"status":"success","data":[{"invoice_id":3,"name":"Velocor","quantity":2}]})"));
  f.con()->setDateRange("2026-12-01", "2026-12-15");
  // Set up after the screen is ready and before the export, so that it stands during the writing.
  const StepThreads steps;
  await(f.con()->generateExcelFromApi());
  QCOMPARE(opened->size(), 1);
  const QList<QThread*> writers = StepThreads::of("write the workbook");
  // Exactly one writer also guards the next check: with no step recorded, first() would have
  // nothing to return.
  QCOMPARE(writers.size(), 1);
  // The pointers are only compared. The worker may have ended by now, so its thread must not be
  // used through this one.
  QVERIFY(writers.first() != qApp->thread());
}

void TestExportInvoices::failedWriteLeavesNothingBehind_data() {
  QTest::addColumn<QString>("obstacle");
  // A folder of that name, with something in it: it can be neither removed nor replaced by a file.
  QTest::newRow("a folder stands in the workbook's place") << "folder";
  QTest::newRow("the disk fills while it is written") << "full disk";
}

// A workbook that cannot be written tells the user so, opens nothing and leaves no partial file in
// the folder, however often it is tried.
void TestExportInvoices::failedWriteLeavesNothingBehind() {
  QFETCH(QString, obstacle);
  Export f("1", "البصرة");
  QVERIFY(f.ready);
  const auto opened = f.recordOpens();
  // The folder that the export writes to. It is created up front because the obstacle is placed in
  // it and its listing is checked afterwards.
  const QDir folder(QDir(f.app->testEngine().temporaryFolder()).filePath("files"));
  QVERIFY(folder.mkpath("."));
  QList<QByteArray> rows;
  // The file has to outgrow the limit although a workbook is compressed. Random UUIDs hardly
  // shrink: 3000 of them with 122 random bits each make about 45 KB, well over 8 KiB. The
  // multiplier scatters the names without repeating one, as with i = 13: 102947 % 100003 = 2944.
  for (int i = 0; i < 3000; ++i)
    rows << QStringLiteral(R"({"invoice_id":%1,"name":"Velocor %2","quantity":%3,"pharmacy_name":"%4"})")
                .arg(i)
                .arg(i * 7919 % 100003)
                .arg(i % 50)
                .arg(QUuid::createUuid().toString())
                .toUtf8();
  f.backend.script(kExport, ScriptedReply::json(R"({"status":"success","data":[)" + rows.join(',') + "]}"));
  f.con()->setDateRange("2026-12-01", "2026-12-15");
  if (obstacle == "folder") QVERIFY(folder.mkpath("Invoices.xlsx/kept"));
  // The second run shows that a failed attempt leaves nothing that changes the outcome of the
  // next.
  for (int run = 0; run < 2; ++run) {
    if (obstacle == "full disk") {
      // Limited to this block, so that it stands until the export has finished but is lifted
      // before the checks, whose output may itself go to a file.
      const FileSizeLimit limit(8 * 1024);
      await(f.con()->generateExcelFromApi());
    } else {
      await(f.con()->generateExcelFromApi());
    }
    QCOMPARE(lastTold(f), QStringLiteral("The workbook could not be saved. Please try again."));
    QVERIFY(opened->isEmpty());
    // The pattern allows for anything after ".part", and hidden and system entries are listed too,
    // so a leftover under a varied name is still found.
    QCOMPARE(folder.entryList({"*.part*"}, QDir::AllEntries | QDir::Hidden | QDir::System), QStringList());
  }
  // The export must not clear its way by deleting what the user keeps in that folder.
  if (obstacle == "folder") QVERIFY(QFileInfo(folder.filePath("Invoices.xlsx/kept")).isDir());
}

void TestExportInvoices::noZoneExportsNothing() {
  Export f("1", QVariant());
  QVERIFY(f.ready);
  f.con()->setDateRange("2026-12-01", "2026-12-15");
  // An empty zone is what a company-wide user sends when none is chosen, so a leader without a
  // zone must yield nullopt instead, and then nothing is requested.
  QCOMPARE(f.con()->exportZone(), std::nullopt);
  await(f.con()->generateExcelFromApi());
  QCOMPARE(f.backend.count(kExport), 0);
  QCOMPARE(lastTold(f), QStringLiteral("No invoices found for the selected criteria."));
}

void TestExportInvoices::headedByItsPictureAndDateOffersTheInvoiceYears() {
  Export f("1", "البصرة");
  QVERIFY(f.ready);
  headedByPicture(f, "exportPicture", "exportDateField");
  // A failed check inside a helper only returns from the helper, so the test has to stop itself
  // here.
  if (QTest::currentTestFailed()) return;
  chooseTheInvoiceYears(f, "exportDateField");
  if (QTest::currentTestFailed()) return;
  // The field shows the range as one text, while the controller keeps both ends apart in the form
  // the request uses.
  QCOMPARE(f.con()->dateText.text(), QStringLiteral("2025-01-01 To 2030-01-01"));
  QCOMPARE(f.con()->startDate, QStringLiteral("2025-01-01"));
  QCOMPARE(f.con()->endDate, QStringLiteral("2030-01-01"));
}

void TestExportInvoices::regionChoicesShowTheirZone() {
  Export f("1", "البصرة, ذي قار");
  QVERIFY(f.ready);
  // Scripted before the menu opens. The last row has no region: it is shown as "No Info" but keeps
  // its zone.
  f.backend.script("/API2/drug_store/get_region_according_zone.php",
                   ScriptedReply::json(R"({"status":"success","data":[)"
                                       R"({"pharmacy_region":"العشار","pharmacy_zone":"البصرة"},)"
                                       R"({"pharmacy_region":"Suq Al Shuyukh","pharmacy_zone":"ذي قار"},)"
                                       R"({"pharmacy_region":null,"pharmacy_zone":"البصرة"}]})"));
  f.con()->setDateRange("2026-12-01", "2026-12-15");
  f.con()->zoneText.setText("البصرة, ذي قار");
  auto* menu = f.find<platform::SearchableDropdownBase>("exportRegionMenu");
  QVERIFY(menu);
  menu->openMenu();
  QTRY_COMPARE(menu->shownItems().size(), 3);
  QVERIFY(menu->menu()->findChild<platform::ItemListView*>()->hasRowView());
  const QList<QPair<QString, QString>> shown{
      {"العشار", "البصرة"}, {"Suq Al Shuyukh", "ذي قار"}, {"No Info", "البصرة"}};
  for (int i = 0; i < shown.size(); ++i) {
    const QVariant item = menu->shownItems()[i];
    QCOMPARE(menu->labelFor(item), shown[i].first);
    // The row is built without a parent, so the test owns it and has to delete it.
    std::unique_ptr<QWidget> row(regionChoiceRow(item.toMap(), false));
    QCOMPARE(row->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(row->findChild<QLabel*>("entryName")->text(), shown[i].first);
    QCOMPARE(row->findChild<QLabel*>("entryZone")->text(), shown[i].second);
  }
  // Choosing one still sends its region alone.
  QVERIFY(menu->tapItem(menu->shownItems()[1]));
  // Tapping an item is not the end of the choice; the menu is confirmed with its OK button before
  // the text is checked.
  QTest::mouseClick(menu->menu()->findChild<QPushButton*>("dropdownOk"), Qt::LeftButton);
  QTRY_COMPARE(f.con()->regionText.text(), QStringLiteral("Suq Al Shuyukh"));
}

void TestExportInvoices::choiceRowsReadInBothModes_data() {
  QTest::addColumn<bool>("dark");
  QTest::addColumn<bool>("selected");
  QTest::addColumn<QColor>("region");
  QTest::addColumn<QColor>("zone");
  const QColor black(Qt::black);
  QTest::newRow("light") << false << false << black << black;
  QTest::newRow("light, chosen") << false << true << black << black;
  // In dark mode the two labels differ, the region in the accent and the zone in white. A chosen
  // row lies on the accent itself, so there both turn black.
  QTest::newRow("dark") << true << false << AppColors::accent() << QColor(Qt::white);
  QTest::newRow("dark, chosen on the accent") << true << true << black << black;
}

void TestExportInvoices::choiceRowsReadInBothModes() {
  QFETCH(bool, dark);
  QFETCH(bool, selected);
  QFETCH(QColor, region);
  QFETCH(QColor, zone);
  AppFixture app({400, 300}, {{"isDarkMode", dark}});
  // Checked first, because the colours below say nothing unless the mode asked for is really in
  // force.
  QCOMPARE(isDarkModeInForce(), dark);
  const QVariantMap choice{{"region", "العشار"}, {"zone", "البصرة"}};
  std::unique_ptr<QWidget> row(regionChoiceRow(choice, selected));
  // WindowText is the palette role that a QLabel draws its text with by default.
  QCOMPARE(row->findChild<QLabel*>("entryName")->palette().color(QPalette::WindowText), region);
  QCOMPARE(row->findChild<QLabel*>("entryZone")->palette().color(QPalette::WindowText), zone);
}

QTEST_MAIN(TestExportInvoices)
#include "tst_export_invoices.moc"
