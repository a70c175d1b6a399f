// The invoice list: paging and search, who approves which approval, the approval and the rejection
// on the wire and on the card, and the download and opening of an invoice's PDF.
#include "drug_store_fixture.h"
#include "picture_checks.h"
#include "settle.h"
#include "test_await.h"
#include "test_paths.h"

#include "control/drug_store/invoices_con.h"
#include "model/design/customdropmenu.h"
#include "model/function/download_and_open.h"
#include "model/function/handlingwidget.h"
#include "view/drug_store/invoice_widget.h"

#include "platform/widgets/card_list.h"
#include "platform/widgets/focus_ring.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

using namespace drug_store_testing;
using testing_support::runPosted;

namespace {
// The two list endpoints. The zone one is asked with a `zone` field, the manager one without it;
// the fixture scripts the manager one for rule "2" and the zone one for any other rule.
const char* kZonePage = "/API2/drug_store/invoices_data.php";
const char* kAllPage = "/API2/drug_store/invoices_data_manager.php";
const char* kApproveManager = "/API2/drug_store/approve_manager.php";
const char* kApproveSupervisor = "/API2/drug_store/approve_supervisor.php";
const char* kRefuse = "/API2/drug_store/refuse_invoice.php";
const char* kNotify = "/API2/notification/send_notfication.php";

// One row as the backend sends it. The id, pharmacy id and bounce are JSON numbers, and `pharmacy`
// fills both pharmacy name fields. The PDF name follows from the id, so row 101 carries
// "invoice_101.pdf", a name the rejection and download tests rely on.
QJsonObject invoiceRow(int id, const QString& pharmacy, const QString& stores,
                       const QString& approve1 = "Pending", const QString& approve2 = "Pending") {
  return QJsonObject{{"invoice_id", id},
                     {"invoice_timestamp", "2026-12-10 10:00:00"},
                     {"invoice_pharmacy_id", 17},
                     {"invoice_pharmacy", pharmacy},
                     {"invoice_drugstore_name", stores},
                     {"invoice_date_range", QJsonValue::Null},
                     {"invoice_drugstore_id", "5,6"},
                     {"invoice_general_bounce", 20},
                     {"invoice_items", "Velocor 10 mg - 10, Gastrolan 40 mg - 5"},
                     {"invoice_by", "Sara Ali"},
                     {"invoice_by_id", 41},
                     {"invoice_notes", ""},
                     {"invoice_approve1", approve1},
                     {"invoice_approve2", approve2},
                     {"invoice_image", QStringLiteral("invoice_%1.pdf").arg(id)},
                     {"invoice_image_arrival", QJsonValue::Null},
                     {"pharmacy_zone", "البصرة"},
                     {"pharmacy_region", "العشار"},
                     {"pharmacy_name", pharmacy},
                     {"pharmacy_no", "07701234567"},
                     {"pharmacy_adress", "البصرة / العشار / قرب المستشفى"}};
}

// Wraps the rows in the success envelope. An empty array still makes a successful reply, which is
// how the end of the list is played.
ScriptedReply pageOf(const QJsonArray& rows) {
  return ScriptedReply::json(QJsonDocument(QJsonObject{{"status", "success"}, {"data", rows}}).toJson());
}

// Consecutive ids from `first`: rows(51, 50) gives 51 to 100, so pages made this way join up
// without a gap or a duplicate.
QJsonArray rows(int first, int count) {
  QJsonArray list;
  for (int i = 0; i < count; ++i)
    list.append(invoiceRow(first + i, "Al Noor", QStringLiteral("A-%1").arg(first + i)));
  return list;
}

// The values are chosen for the search and card tests: "1201" occurs in the stores of 101 and 103
// but not 102, "AL SHIFA" is in capitals to be found by small letters, and 103 alone has both
// approvals decided. Changing a row here changes the expected ids in search_data().
const QJsonArray kThree{invoiceRow(101, "Al Noor", "A-1201, B-77"),
                        invoiceRow(102, "AL SHIFA", "مذخر الخليج-1001"),
                        invoiceRow(103, "Dar Al Dawa", "B-1201", "Approved By - Omar", "Rejection")};

// The invoice list opened from the drug-store home by a user of `rule` and `position`.
struct Invoices : ScreenFixture {
  // Opens the list and waits for its first page. A failed or late page does not stop the
  // constructor, it only leaves `ready` false, so a test that needs the page must check `ready`
  // before it reads the list.
  explicit Invoices(const QString& rule = "1", const QString& position = "Supervisor",
                    const QJsonArray& first = kThree, bool dark = false)
      : ScreenFixture(options(rule, position, dark)) {
    // Scripted before the view opens, because opening it already sends the first request.
    backend.script(rule == "2" ? kAllPage : kZonePage, pageOf(first));
    openAlone("/DrugStoreHome");
    open("/InvoicesView");
    // The controller may not exist yet while the page is opening, hence the null check ahead of
    // the status.
    ready = QTest::qWaitFor([this] { return list() && list()->statusRequest == StatusRequest::success; });
  }
  // Static because the base class needs the result before this object exists, and because the test
  // without internet builds a plain ScreenFixture from it.
  static Options options(const QString& rule, const QString& position, bool dark = false) {
    Options options = InvoiceForm::options();
    options.session.insert("isDarkMode", dark);
    options.session.insert("rule", rule);
    options.session.insert("position", position);
    // Two zones in one string; the request is expected to carry it unsplit.
    options.session.insert("zone", "البصرة, ذي قار");
    options.session.insert("username", "Omar Hadi");
    options.pages.removeAll("/InvoicesView");
    return options;
  }
  bool ready = false;
  InvoicesCon* list() const { return controller<InvoicesCon>(); }
  // Ids of the filtered list in its order, read from the controller and not from the cards, so it
  // needs no waiting for the view.
  QStringList shownIds() const {
    QStringList ids;
    for (const InvoicesModel& invoice : list()->shownInvoices) ids << invoice.idText();
    return ids;
  }
  platform::CardList* cards() const { return page()->findChild<platform::CardList*>("invoiceList"); }
  // The cards are built as they come into view: the list scrolls to the one asked for.
  QWidget* card(int index) const {
    // Null while there is no list or the index is past its end, so callers poll it with
    // QTRY_VERIFY. They ask again after a change instead of keeping the pointer, since a card can
    // be rebuilt.
    return cards() && index < cards()->count() ? cards()->showRow(index) : nullptr;
  }
  // A hidden list counts as zero cards, so a search without a match passes whether the view
  // empties the list or hides it.
  int shownCards() const { return cards() && cards()->isVisible() ? cards()->count() : 0; }
  // The signed-in user's own (id "17" of "zorv").
  QString downloads() const {
    // The folder is made of the firm's name and the user's id under the documents folder. The
    // download tests expect the PDF in exactly this place.
    return QDir(app->testEngine().documentsFolder()).filePath("downloads/zorv/17");
  }
};
}  // namespace

// Qt Test runs each private slot as a test, and one ending in `_data` supplies the rows for its
// namesake. Each test builds its own fixture, so no list, session or request log passes from one
// to the next.
class TestInvoices : public QObject {
  Q_OBJECT
 private slots:
  void firstPageAsksTheZone();
  void companyWideAsksEveryZone();
  void pagingMovesTheOffset();
  void endOfTheListKeepsTheOffset();
  void loadMoreEndsWithoutInternet();
  void firstPageWithoutInternetShowsNoInternet();
  void unreadableRowFailsThePage();
  void search_data();
  void search();
  void cardsShowTheRecord();
  void searchRowReadsWhole_data();
  void searchRowReadsWhole();
  void cardHeadingReadsInBothThemes_data();
  void cardHeadingReadsInBothThemes();
  void cardControlsShowTheRingWhole_data();
  void cardControlsShowTheRingWhole();
  void approvalRule_data();
  void approvalRule();
  void approvalOnTheWire_data();
  void approvalOnTheWire();
  void refusedApprovalChangesNothing();
  void emptyReasonPostsNothing();
  void rejectionAndItsNotice();
  void rejectionStandsWhenTheNoticeFails();
  void refusedRejection();
  void download_data();
  void download();
  void downloadedFileOpensWithoutARequest();
  void anotherUsersDocumentIsNeverOpened();
};

void TestInvoices::firstPageAsksTheZone() {
  Invoices f;
  QVERIFY(f.ready);
  const QList<RecordedRequest> sent = f.backend.requestsTo(kZonePage);
  // Exactly one: opening the page must not fetch twice.
  QCOMPARE(sent.size(), 1);
  QCOMPARE(sent.first().fields,
           (Fields{{"dbName", "drug_store"}, {"zone", "البصرة, ذي قار"}, {"offset", "0"}, {"limit", "50"}}));
  QCOMPARE(f.shownIds(), (QStringList{"101", "102", "103"}));
  QTRY_COMPARE(f.shownCards(), 3);
  QVERIFY(f.find("loadMoreInvoices"));
}

void TestInvoices::companyWideAsksEveryZone() {
  Invoices f("2", "Manager");
  QVERIFY(f.ready);
  // The fields are compared as a whole, so a `zone` sent along by mistake would fail here.
  QCOMPARE(f.backend.requestsTo(kAllPage).first().fields,
           (Fields{{"dbName", "drug_store"}, {"offset", "0"}, {"limit", "50"}}));
  QCOMPARE(f.backend.count(kZonePage), 0);
}

// Four full pages of 50: the constructor's at offset 0, then three more at 50, 100 and 150. That
// leaves 200 invoices and an offset of 200, the place where the next request would start.
void TestInvoices::pagingMovesTheOffset() {
  Invoices f("1", "Supervisor", rows(1, 50));
  QVERIFY(f.ready);
  // The first page has already been served by now, so these three replies go to the three calls
  // below, in this order.
  f.backend.scriptSequence(kZonePage, {pageOf(rows(51, 50)), pageOf(rows(101, 50)), pageOf(rows(151, 50))});
  // Passing true asks for the next page. Each call is awaited, so the offset has moved on before
  // the next one reads it.
  for (int i = 0; i < 3; ++i) await(f.list()->fetchInvoices(true));
  QStringList offsets;
  for (const RecordedRequest& request : f.backend.requestsTo(kZonePage)) offsets << request.field("offset");
  QCOMPARE(offsets, (QStringList{"0", "50", "100", "150"}));
  QCOMPARE(f.list()->invoices.size(), 200);
  QCOMPARE(f.list()->shownInvoices.size(), 200);
  QCOMPARE(f.list()->offset, 200);
}

// An empty later page is the end of the list: the offset stays, so another try asks for the same
// place again instead of skipping rows that may have been added since.
void TestInvoices::endOfTheListKeepsTheOffset() {
  Invoices f("1", "Supervisor", QJsonArray());
  QVERIFY(f.ready);
  QCOMPARE(f.list()->offset, 50);  // an empty first page moves on too
  f.backend.script(kZonePage, pageOf(QJsonArray()));
  // The button is offered even when the list is empty, otherwise there would be nothing to click
  // here.
  QTRY_VERIFY(f.find("loadMoreInvoices"));
  f.find<QPushButton>("loadMoreInvoices")->click();
  // The request is counted when it reaches the backend, before its reply is handled. The wait for
  // isLoadingMore that follows is what makes the offset and the message ready to check.
  QTRY_COMPARE(f.backend.count(kZonePage), 2);
  QTRY_VERIFY(!f.list()->isLoadingMore.get());
  QCOMPARE(f.backend.requestsTo(kZonePage).last().field("offset"), QStringLiteral("50"));
  QCOMPARE(f.list()->offset, 50);
  QCOMPARE(f.probe->shownSnackbarMessages().count("You have reached the end of the list."), 1);
}

// Losing the connection while loading more must end the loading state, or the button would not
// come back.
void TestInvoices::loadMoreEndsWithoutInternet() {
  Invoices f;
  QVERIFY(f.ready);
  f.backend.stopListening();
  await(f.list()->fetchInvoices(true));
  QVERIFY(!f.list()->isLoadingMore.get());
  QTRY_VERIFY(f.find("loadMoreInvoices"));
  // The first page brought three rows but moved the offset by the limit of 50, not by the rows
  // received; the failed call added nothing to it.
  QCOMPARE(f.list()->offset, 50);
}

void TestInvoices::firstPageWithoutInternetShowsNoInternet() {
  // The Invoices fixture would script a page and wait for its success, so this test drives the
  // plain fixture itself. The home page opens while the backend still listens, and only the
  // invoice request fails.
  ScreenFixture f(Invoices::options("1", "Supervisor"));
  f.openAlone("/DrugStoreHome");
  f.backend.stopListening();
  f.open("/InvoicesView");
  auto* handling = f.find<HandlingWidget>("handlingWidget");
  QVERIFY(handling);
  // The status is only required to have left `loading`; which kind of failure it was shows in the
  // message and in the widget on display.
  QTRY_VERIFY(f.controller<InvoicesCon>()->statusRequest != StatusRequest::loading);
  QCOMPARE(f.probe->told().last().title, QStringLiteral("No Internet"));
  // The no-internet state, not an empty list offering "Load More".
  QCOMPARE(handling->currentWidget()->objectName(), QStringLiteral("noInternetText"));
  QVERIFY(f.controller<InvoicesCon>()->invoices.isEmpty());
}

// One bad row fails the whole page: nothing is kept from it, and the status becomes
// offlinefailure.
void TestInvoices::unreadableRowFailsThePage() {
  QJsonObject broken = invoiceRow(7, "Al Noor", "A-1");
  broken.insert("invoice_general_bounce", "20");  // a text where a number belongs
  // `ready` is not checked here: the constructor's wait for success is bound to run out.
  Invoices f("1", "Supervisor", QJsonArray{broken});
  QTRY_VERIFY(f.list()->statusRequest == StatusRequest::offlinefailure);
  QVERIFY(f.list()->invoices.isEmpty());
}

// The expected ids stand in list order, because the comparison counts order too.
void TestInvoices::search_data() {
  QTest::addColumn<QString>("criterion");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("ids");
  // A part of the id is enough: "10" occurs in 101, 102 and 103, while "3" in the next row occurs
  // in 103 alone.
  QTest::newRow("id") << "ID"
                      << "10" << QStringList{"101", "102", "103"};
  QTest::newRow("id part") << "ID"
                           << "3" << QStringList{"103"};
  // The match is inside the text: "1201" is found in "A-1201, B-77" and in "B-1201".
  QTest::newRow("invoice number inside the stores") << "Invoice No."
                                                    << "1201" << QStringList{"101", "103"};
  // Unlike the pharmacy search, this one heeds case: "a-1201" does not find "A-1201".
  QTest::newRow("invoice number case counts") << "Invoice No."
                                              << "a-1201" << QStringList{};
  QTest::newRow("pharmacy in any case") << "Pharmacy Name"
                                        << "shifa" << QStringList{"102"};
  QTest::newRow("empty shows all") << "Pharmacy Name"
                                   << "" << QStringList{"101", "102", "103"};
}

void TestInvoices::search() {
  QFETCH(QString, criterion);
  QFETCH(QString, text);
  QFETCH(QStringList, ids);
  Invoices f;
  QVERIFY(f.ready);
  // The text goes in first, so that choosing the criterion filters by it. The ids are compared at
  // once, without waiting, so the filtering has to be done by the time the call returns.
  f.list()->searchText.setText(text);
  f.list()->updateSelectedFilter(criterion);
  QCOMPARE(f.shownIds(), ids);
  QTRY_COMPARE(f.shownCards(), ids.size());
  QCOMPARE(f.backend.count(kZonePage), 1);  // the search sends nothing
}

void TestInvoices::cardsShowTheRecord() {
  Invoices f;
  QVERIFY(f.ready);
  QTRY_VERIFY(f.card(2));
  QStringList texts;
  // The comma-separated stores and items are shown one to a line, so "A-1201, B-77" becomes two
  // lines. The last text, "In Progress", is no value of the row but one the card works out.
  for (QLabel* label : f.card(0)->findChildren<QLabel*>("invoiceWidgetText")) texts << label->text();
  QCOMPARE(texts,
           (QStringList{"Al Noor", "101", "A-1201\nB-77", "Velocor 10 mg - 10\nGastrolan 40 mg - 5", "20",
                        "2026-12-10 10:00:00", "Sara Ali", "Pending", "Pending", "In Progress"}));
  // The third row has one approval given and one rejected, which shows both colours on a single
  // card: green for "Approved By - Omar", red for "Rejection".
  auto* first = f.card(2)->findChild<InvoiceWidget*>("invoiceApprove1");
  auto* second = f.card(2)->findChild<InvoiceWidget*>("invoiceApprove2");
  QCOMPARE(first->color(), QColor::fromRgba(0xFF4CAF50));
  QCOMPARE(second->label()->text(), QStringLiteral("Rejection"));
  QCOMPARE(second->color(), QColor::fromRgba(0xFFF44336));
}

void TestInvoices::searchRowReadsWhole_data() {
  QTest::addColumn<int>("width");
  QTest::newRow("narrow window") << 360;
  QTest::newRow("wide window") << 1000;
}

// Each criterion reads whole in its choice, which stays in the window and off the search field.
void TestInvoices::searchRowReadsWhole() {
  QFETCH(int, width);
  Invoices f;
  QVERIFY(f.ready);
  QWidget* window = &f.app->window();
  window->resize(width, 700);
  f.waitForShownPage();
  // Takes the visible widget of that name, since the page may hold a hidden one beside it. It is
  // looked up again after each change of criterion, so no stale pointer is measured.
  const auto shown = [&f](const char* name) -> QWidget* {
    for (QWidget* widget : f.page()->findChildren<QWidget*>(name))
      if (widget->isVisible()) return widget;
    return nullptr;
  };
  for (const QString& criterion : InvoicesCon::filters) {
    f.list()->updateSelectedFilter(criterion);
    // The menu has to show the new criterion before its text is measured, or the width of the
    // previous one would be checked.
    QTRY_VERIFY(shown("invoiceFilterMenu") &&
                qobject_cast<CustomDropMenu*>(shown("invoiceFilterMenu"))->selectedItem() == criterion);
    QVERIFY(runPosted());  // laid out
    QWidget* menu = shown("invoiceFilterMenu");
    auto* field = menu->findChild<QLineEdit*>("dropdownField");
    // Compares the drawn width of the text with the room the field leaves for it; the message
    // gives the text and the room when it is cut.
    QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) <= textRoom(field),
             qPrintable(QStringLiteral("%1 in %2").arg(field->text()).arg(textRoom(field))));
    // Both rectangles are mapped to window coordinates, otherwise they could not be compared with
    // each other or with the window's width.
    const QRect choice(menu->mapTo(window, QPoint(0, 0)), menu->size());
    QWidget* search = shown("invoiceSearchField");
    const QRect searchField(search->mapTo(window, QPoint(0, 0)), search->size());
    // QRect::right() is the last column inside the rectangle, so in a window 360 wide the largest
    // value allowed is 359.
    QVERIFY2(
        choice.right() < window->width(),
        qPrintable(QStringLiteral("%1: %2 of %3").arg(criterion).arg(choice.right()).arg(window->width())));
    QVERIFY(!choice.intersects(searchField));
  }
  QVERIFY(window->grab().save(picturePath(QStringLiteral("invoices-search-%1.png").arg(width))));
}

void TestInvoices::cardHeadingReadsInBothThemes_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

void TestInvoices::cardHeadingReadsInBothThemes() {
  QFETCH(bool, dark);
  Invoices f("1", "Supervisor", kThree, dark);
  QVERIFY(f.ready);
  QTRY_VERIFY(f.card(0) && f.card(0)->isVisible());
  f.waitForShownPage();
  auto* heading = f.card(0)->findChild<InvoiceWidget*>("invoiceHeading");
  QVERIFY(heading);
  QCOMPARE(heading->label()->text(), QStringLiteral("Al Noor"));
  // Saved before the readability check, so a failing run still leaves the picture to look at.
  QVERIFY(f.app->window().grab().save(picturePath(dark ? "invoices-dark.png" : "invoices-light.png")));
  QVERIFY2(readability(heading->label()) >= 4.5, qPrintable(QString::number(readability(heading->label()))));
}

void TestInvoices::cardControlsShowTheRingWhole_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

// Each control of a card reached by the keyboard shows the focus ring all round it: no container
// of the card clips a part of it.
void TestInvoices::cardControlsShowTheRingWhole() {
  QFETCH(bool, dark);
  Invoices f("1", "Supervisor", kThree, dark);
  QVERIFY(f.ready);
  QTRY_VERIFY(f.card(0) && f.card(0)->isVisible());
  f.waitForShownPage();
  // The first card has a pending first approval and the user is a supervisor with rule "1", so the
  // approve and reject buttons exist beside the PDF one.
  for (const char* name : {"approveInvoice", "rejectInvoice", "viewInvoicePdf"}) {
    auto* control = f.card(0)->findChild<QPushButton*>(name);
    QVERIFY2(control, name);
    // The tab reason makes the focus count as coming from the keyboard, which is the case under
    // test.
    control->setFocus(Qt::TabFocusReason);
    auto* ring = platform::FocusRing::instance();
    QVERIFY(ring);
    // One ring serves the whole application and moves to the focused control, so the test waits
    // for it to arrive at this one before measuring.
    QTRY_VERIFY2(ring->shownAround() == control, name);
    const QRect around(ring->mapTo(&f.app->window(), QPoint()), ring->size());
    const QRect inside(control->mapTo(&f.app->window(), QPoint()), control->size());
    // `contains` alone would accept a ring of the control's own size, so the rectangles must
    // differ too.
    QVERIFY2(around.contains(inside) && around != inside, name);
    // The visible region leaves out what parent widgets clip. If a container cut off one side, its
    // bounds would be smaller than the ring's own rectangle.
    QCOMPARE(ring->visibleRegion().boundingRect(), ring->rect());
    // Drawn on all four sides.
    const QImage picture = f.app->window().grab().toImage();
    const QRect seen = picture.rect();
    // The midpoint of each side, one pixel in from the outer edge. `bottom()` and `right()` are
    // the last pixels inside the rectangle, so subtracting 1 mirrors adding 1 at the top and left.
    for (const QPoint at :
         {QPoint(around.center().x(), around.top() + 1), QPoint(around.center().x(), around.bottom() - 1),
          QPoint(around.left() + 1, around.center().y()), QPoint(around.right() - 1, around.center().y())}) {
      // A point outside the grabbed picture has no valid colour, so the position is checked before
      // the pixel is read.
      QVERIFY(seen.contains(at));
      QCOMPARE(picture.pixelColor(at).rgb(), ring->color().rgb());
    }
    if (QByteArray(name) == "viewInvoicePdf")
      QVERIFY(picture.save(picturePath(dark ? "invoices-ring-dark.png" : "invoices-ring-light.png")));
  }
}

// The rule decides which approval counts. With "2" the buttons show while approve2 is pending,
// whatever the position; with "1" they show while approve1 is pending, and only for a supervisor.
// So "2" with a pending first and a given second approval shows nothing, though the first is still
// open.
void TestInvoices::approvalRule_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("position");
  QTest::addColumn<QString>("approve1");
  QTest::addColumn<QString>("approve2");
  QTest::addColumn<bool>("shown");
  QTest::newRow("manager, second pending") << "2"
                                           << "Manager"
                                           << "Pending"
                                           << "Pending" << true;
  QTest::newRow("manager, second given") << "2"
                                         << "Manager"
                                         << "Pending"
                                         << "Approved By - X" << false;
  QTest::newRow("supervisor, first pending") << "1"
                                             << "Supervisor"
                                             << "Pending"
                                             << "Pending" << true;
  QTest::newRow("supervisor, first given") << "1"
                                           << "Supervisor"
                                           << "Approved By - X"
                                           << "Pending" << false;
  // A rejection is a decision as well: only "Pending" leaves the buttons in place.
  QTest::newRow("supervisor, first rejected") << "1"
                                              << "Supervisor"
                                              << "Rejection"
                                              << "Pending" << false;
  QTest::newRow("leader who is no supervisor") << "1"
                                               << "Team Leader"
                                               << "Pending"
                                               << "Pending" << false;
  // Rule "2" writes the second approval: a pending first one offers nothing it could clear.
  QTest::newRow("supervisor with rule 2, second given") << "2"
                                                        << "Supervisor"
                                                        << "Pending"
                                                        << "Approved By - X" << false;
  QTest::newRow("supervisor with rule 2, second pending") << "2"
                                                          << "Supervisor"
                                                          << "Approved By - X"
                                                          << "Pending" << true;
}

void TestInvoices::approvalRule() {
  QFETCH(QString, rule);
  QFETCH(QString, position);
  QFETCH(QString, approve1);
  QFETCH(QString, approve2);
  QFETCH(bool, shown);
  Invoices f(rule, position, QJsonArray{invoiceRow(9, "Al Noor", "A-1", approve1, approve2)});
  QVERIFY(f.ready);
  // The rule is checked in the controller and then on the card, so a card that ignored the
  // controller's answer would be noticed.
  QCOMPARE(f.list()->visibleApprov(f.list()->invoices.first()), shown);
  QTRY_VERIFY(f.card(0));
  QCOMPARE(f.card(0)->findChild<QPushButton*>("approveInvoice") != nullptr, shown);
  QCOMPARE(f.card(0)->findChild<QPushButton*>("rejectInvoice") != nullptr, shown);
  // The PDF can be viewed in each of these cases, whether or not the user may decide.
  QVERIFY(f.card(0)->findChild<QPushButton*>("viewInvoicePdf"));
}

// Endpoint and field name go together: rule "1" writes approve1 through the supervisor's path,
// rule "2" writes approve2 through the manager's.
void TestInvoices::approvalOnTheWire_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("key");
  QTest::newRow("supervisor") << "1" << kApproveSupervisor << "approve1";
  QTest::newRow("manager") << "2" << kApproveManager << "approve2";
}

void TestInvoices::approvalOnTheWire() {
  QFETCH(QString, rule);
  QFETCH(QString, path);
  QFETCH(QString, key);
  // The position is "Supervisor" in both rows, so the rule alone must select the endpoint.
  Invoices f(rule, "Supervisor");
  QVERIFY(f.ready);
  f.backend.script(path, ScriptedReply::json(kSuccess));
  QTRY_VERIFY(f.card(0) && f.card(0)->findChild<QPushButton*>("approveInvoice"));
  f.card(0)->findChild<QPushButton*>("approveInvoice")->click();
  QTRY_COMPARE(f.backend.count(path), 1);
  QCOMPARE(f.backend.requestsTo(path).first().fields,
           (Fields{{"dbName", "drug_store"}, {"invoiceID", "101"}, {key, "Approved By - Omar Hadi"}}));
  // The loading entry goes away once the reply has been handled; the model is read only after
  // that.
  QTRY_VERIFY(f.list()->loadingMap.isEmpty());
  const InvoicesModel& invoice = f.list()->invoices.first();
  QCOMPARE(key == "approve2" ? invoice.invoiceApprove2 : invoice.invoiceApprove1,
           std::optional<QString>("Approved By - Omar Hadi"));
  // The card is asked for again, because the button disappears only when the view has followed the
  // model.
  QTRY_VERIFY(f.card(0) && !f.card(0)->findChild<QPushButton*>("approveInvoice"));
  const char* row = key == "approve2" ? "invoiceApprove2" : "invoiceApprove1";
  QCOMPARE(f.card(0)->findChild<InvoiceWidget*>(row)->label()->text(),
           QStringLiteral("Approved By - Omar Hadi"));
}

void TestInvoices::refusedApprovalChangesNothing() {
  Invoices f;
  QVERIFY(f.ready);
  // The reply arrives with a "fail" status inside it, so this is the backend's refusal and not a
  // lost connection. The row stays pending, the user is told nothing and the button remains for
  // another try.
  f.backend.script(kApproveSupervisor, ScriptedReply::json(R"({"status":"fail"})"));
  await(f.list()->approveFunction("101"));
  QCOMPARE(f.list()->invoices.first().invoiceApprove1, std::optional<QString>("Pending"));
  QVERIFY(f.list()->loadingMap.isEmpty());
  QVERIFY(f.probe->told().isEmpty());
  QTRY_VERIFY(f.card(0) && f.card(0)->findChild<QPushButton*>("approveInvoice"));
}

void TestInvoices::emptyReasonPostsNothing() {
  Invoices f;
  QVERIFY(f.ready);
  QTRY_VERIFY(f.card(0) && f.card(0)->findChild<QPushButton*>("rejectInvoice"));
  // Set before the click, so that the answer is ready when the click asks for it. The reason field
  // was never filled, which is what the message complains about.
  f.host().feedback().answerNext(1);
  f.card(0)->findChild<QPushButton*>("rejectInvoice")->click();
  QTRY_COMPARE(lastTold(f), QStringLiteral("Please fill in the reason for rejecting the invoice"));
  QCOMPARE(f.backend.count(kRefuse), 0);
}

void TestInvoices::rejectionAndItsNotice() {
  Invoices f;
  QVERIFY(f.ready);
  f.backend.script(kRefuse, ScriptedReply::json(kSuccess));
  f.backend.script(kNotify, ScriptedReply::json(kSuccess));
  f.list()->reason.setText("الأرقام غير واضحة");
  // The arguments are the invoice id, its PDF, the id of the user to notify, the stores and the
  // pharmacy. All five are text, so the compiler would not notice two of them swapped; the checks
  // below do.
  await(f.list()->rejectInvoice("102", "invoice_102.pdf", "41", "مذخر الخليج-1001", "AL SHIFA"));
  // The reason is not among these fields. It travels only in the notice, so the rejection request
  // alone does not carry it.
  QCOMPARE(f.backend.requestsTo(kRefuse).first().fields,
           (Fields{{"dbName", "drug_store"}, {"invoiceID", "102"}, {"imagename", "invoice_102.pdf"}}));
  const RecordedRequest notice = f.backend.requestsTo(kNotify).first();
  // The topic is "user" plus the third argument: 41 gives "user41".
  QCOMPARE(notice.field("topic"), QStringLiteral("user41"));
  QCOMPARE(notice.field("title"), QStringLiteral("Invoice Rejected"));
  QCOMPARE(notice.field("body"), QStringLiteral("The invoice has been rejected"));
  QCOMPARE(notice.field("content"),
           QStringLiteral(
               "The invoice مذخر الخليج-1001 related to AL SHIFA has been rejected by Omar Hadi for this "
               "reason:\nالأرقام غير واضحة.\nPlease correct the issue and re-upload the invoice."));
  QCOMPARE(lastTold(f), QStringLiteral("Invoice rejected successfully"));
  // Index 1 is invoice 102, the second row of kThree.
  QCOMPARE(f.list()->invoices.at(1).invoiceApprove1, std::optional<QString>("Rejection"));
  QVERIFY(f.list()->rejectLoadingMap.isEmpty());
  QTRY_VERIFY(f.card(1) && !f.card(1)->findChild<QPushButton*>("rejectInvoice"));
  QCOMPARE(f.list()->reason.text(), QStringLiteral("الأرقام غير واضحة"));  // kept for the next one
}

// The rejection and its notice are two requests. Once the first has succeeded the row stays
// rejected, even though the notice fails and the success message is held back.
void TestInvoices::rejectionStandsWhenTheNoticeFails() {
  Invoices f;
  QVERIFY(f.ready);
  f.backend.script(kRefuse, ScriptedReply::json(kSuccess));
  f.backend.script(kNotify, ScriptedReply::json(R"({"status":"fail"})", 500));
  f.list()->reason.setText("blurred");
  await(f.list()->rejectInvoice("101", "invoice_101.pdf", "41", "A-1201, B-77", "Al Noor"));
  QCOMPARE(f.list()->invoices.first().invoiceApprove1, std::optional<QString>("Rejection"));
  QVERIFY(!f.probe->shownSnackbarMessages().contains("Invoice rejected successfully"));
  QVERIFY(f.list()->rejectLoadingMap.isEmpty());
  QTRY_VERIFY(f.card(0) && !f.card(0)->findChild<QPushButton*>("approveInvoice"));
}

void TestInvoices::refusedRejection() {
  Invoices f;
  QVERIFY(f.ready);
  f.backend.script(kRefuse, ScriptedReply::json(R"({"status":"fail"})"));
  f.list()->reason.setText("blurred");
  await(f.list()->rejectInvoice("101", "invoice_101.pdf", "41", "A-1201, B-77", "Al Noor"));
  QCOMPARE(lastTold(f),
           QStringLiteral("The invoice was not rejected because of an error. Please try again later."));
  // The notice is sent only after the backend has accepted the rejection, so nobody hears of one
  // that did not happen.
  QCOMPARE(f.backend.count(kNotify), 0);
  QCOMPARE(f.list()->invoices.first().invoiceApprove1, std::optional<QString>("Pending"));
}

// Two kinds of failure: the backend has no such file (404), or the name itself is refused. The
// refused names are all paired with 200, so the status cannot be what stops them.
void TestInvoices::download_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("opens");
  QTest::newRow("200") << "invoice_101.pdf" << 200 << true;
  QTest::newRow("404") << "invoice_101.pdf" << 404 << false;
  QTest::newRow("a folder in the name") << "../invoice_101.pdf" << 200 << false;
  QTest::newRow("a slash") << "sub/invoice_101.pdf" << 200 << false;
  QTest::newRow("dot dot") << ".." << 200 << false;
  QTest::newRow("not a pdf") << "invoice_101.desktop" << 200 << false;
}

void TestInvoices::download() {
  QFETCH(QString, name);
  QFETCH(int, status);
  QFETCH(bool, opens);
  Invoices f;
  QVERIFY(f.ready);
  // Starts recording before the download, so the paths handed over for opening are collected in a
  // list the test can check.
  const auto opened = f.recordOpens();
  const QByteArray pdf = "%PDF-1.4 the invoice";
  // The fallback answers requests that have no script of their own. A refused name that was
  // requested all the same would therefore get a good PDF and be opened, and the test would fail.
  f.backend.setFallback(
      ScriptedReply{status, "application/pdf", status == 200 ? pdf : QByteArray("missing")});
  await(f.list()->downloadAndOpenFile(name));
  const QString path = QDir(f.downloads()).filePath(name);
  if (opens) {
    QCOMPARE(*opened, QStringList{path});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), pdf);
    QCOMPARE(f.backend.requests().last().path, QStringLiteral("/API2/upload/drug_store/") + name);
  } else {
    QVERIFY(opened->isEmpty());
    // ".." names a folder that may well exist, so its existence proves nothing and this one name
    // is exempt.
    QVERIFY(!QFileInfo::exists(path) || name == "..");
    QCOMPARE(lastTold(f), QStringLiteral("Failed to open file, Please try again later"));
  }
  // For a refused name the last request is still the list's own page: the name is turned down
  // before anything is sent.
  if (!isSafeDownloadName(name)) QCOMPARE(f.backend.requests().last().path, QString(kZonePage));
  // Loading state and progress go back to rest after success and failure alike, so the row does
  // not look busy for ever.
  QVERIFY(f.list()->loadingMap.isEmpty());
  QCOMPARE(f.list()->downloadProgress.get(), 0.0);
}

void TestInvoices::downloadedFileOpensWithoutARequest() {
  Invoices f;
  QVERIFY(f.ready);
  const auto opened = f.recordOpens();
  // Nothing has been downloaded in this test, so the folder may not exist yet, and opening a file
  // for writing does not create it.
  QVERIFY(QDir().mkpath(f.downloads()));
  const QString path = QDir(f.downloads()).filePath("invoice_103.pdf");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4 kept");
  // Closed so that the content is on disk before the controller looks for the file.
  file.close();
  // Drops the request for the list page, so that an empty log below means the download sent
  // nothing.
  f.backend.clear();
  await(f.list()->downloadAndOpenFile("invoice_103.pdf"));
  QCOMPARE(*opened, QStringList{path});
  QVERIFY(f.backend.requests().isEmpty());
}

// The same name kept for another user, the same user id at another firm, or by an older build for
// whoever was signed in: none of them is this user's, who gets the backend's own.
void TestInvoices::anotherUsersDocumentIsNeverOpened() {
  Invoices f;
  QVERIFY(f.ready);
  const auto opened = f.recordOpens();
  const QDir documents(f.app->testEngine().documentsFolder());
  // In order: the folder with neither firm nor user, user 18 of the same firm, and user 17 of
  // another firm. Each file has the requested name, so only the folder tells them apart. The QFile
  // closes at the end of each round, which writes it out.
  for (const char* folder : {"downloads", "downloads/zorv/18", "downloads/other/17"}) {
    QVERIFY(documents.mkpath(folder));
    QFile file(documents.filePath(QString::fromLatin1(folder) + "/invoice_103.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 someone else's");
  }
  f.backend.clear();
  f.backend.setFallback(ScriptedReply{200, "application/pdf", "%PDF-1.4 this user's"});
  await(f.list()->downloadAndOpenFile("invoice_103.pdf"));
  const QString path = QDir(f.downloads()).filePath("invoice_103.pdf");
  QCOMPARE(*opened, QStringList{path});
  // One request proves that none of the three files was taken for a kept copy; the content check
  // below proves that the reply was stored in this user's own folder.
  QCOMPARE(f.backend.count("/API2/upload/drug_store/invoice_103.pdf"), 1);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), QByteArray("%PDF-1.4 this user's"));
}

// Supplies main() with the application object the widgets need. The .moc include below it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestInvoices)
#include "tst_invoices.moc"
