// The MSL doctor cache ("DrNameBox" with "previousZone": skip, refill, failures, overlap, search)
// and the representative and product pickers of the MSL forms (loads and reloads).
#include "screen_fixture.h"
#include "test_await.h"

#include "control/msl/msl_doctor_cache.h"
#include "control/msl/product_picker.h"
#include "control/msl/user_picker.h"
#include "control/myservice/my_service.h"
#include "control/myservice/session.h"
#include "model/design/customdropmenu.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/form_state.h"
#include "view/msl/msl_doctor_field.h"
#include "view/msl/msl_pickers.h"

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/feedback/feedback.h"
#include "platform/state/text_controller.h"
#include "platform/widgets/autocomplete_field.h"
#include "platform/widgets/item_list.h"
#include "platform/widgets/section.h"
#include "platform/widgets/typed_items.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace testing_support;
using Fields = QList<QPair<QString, QString>>;

namespace {
// Checks which doctors are stored, which are offered and when the server is asked, first on the
// cache and pickers alone and then through their widgets on an otherwise empty page. A refresh
// asks for one zone, fills the box and records that zone; the search then reads the box without a
// request. After a refresh that fails, the box can hold doctors that must not be offered, so the
// cases compare what is held with what is offered. Pickers and DoctorPage build on the Cache
// fixture and share its backend and stores.
const char* kDoctors = "/API2/report/drname.php";
const char* kUsers = "/API2/users/users.php";
const char* kItems = "/API2/report/report_item.php";

// The id goes in raw, so the caller decides its JSON type: 101 is a number, while "\"102\"" is
// text. The four values are replaced in one pass, so a percent sign in a name would not be taken
// for a placeholder.
QByteArray doctorRow(const QByteArray& id, const char* name, const char* pharmacy, const char* zone) {
  return QStringLiteral(
             R"({"survey_id":%1,"survey_name":"%2","survey_region":"Centre","survey_pharmacy":"%3",)"
             R"("survey_class":"A","survey_speciality":"Cardiology","survey_zone":"%4"})")
      .arg(QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(pharmacy),
           QString::fromUtf8(zone))
      .toUtf8();
}

// Expects rows that are already serialized and puts a comma between them; no rows give an empty
// data list.
QByteArray doctors(const QList<QByteArray>& rows) {
  QByteArray body = R"({"status":"success","data":[)";
  for (int i = 0; i < rows.size(); ++i) body += (i ? "," : "") + rows[i];
  return body + "]}";
}

// The two ids differ in type, to show that both are read as text. The capitals in "ALI" and "RAZI"
// serve the search cases, and "RAZI" occurs in a pharmacy alone, not in a doctor's name.
const QByteArray kBasra = doctors({doctorRow("101", "Hassan ALI", "Al-Shifa", "Basra"),
                                   doctorRow("\"102\"", "Omar", "RAZI Pharmacy", "Basra")});
const QByteArray kNineveh = doctors({doctorRow("201", "Yunus", "Mosul Pharmacy", "Nineveh")});

struct Cache : ScreenFixture {
  // The cache is made in the body, once the base has set up the host it needs. The host is also
  // its parent and deletes it.
  Cache() : ScreenFixture(options()) { cache = new MslDoctorCache(host(), &host()); }
  static Options options() {
    Options options;
    options.session = {{"username", "Maryam"}, {"position", "MSL"}};
    // Registers a page for the fixtures below to open and fill with their own widgets.
    options.pages = {"/pickers"};
    return options;
  }
  // Lists what the cache offers for an empty search. A doctor without a name shows as "-", so he
  // would appear in a failed comparison and not go unnoticed.
  QStringList names() const {
    QStringList shown;
    for (const DrNameForMSL& doctor : cache->getDataLoca(QString())) shown << doctor.surveyName.value_or("-");
    return shown;
  }
  // What the box holds, offered or not.
  QStringList boxNames() const {
    QStringList held;
    for (const QVariant& value : cache->box()->values())
      held << platform::itemAs<DrNameForMSL>(value).surveyName.value_or("-");
    return held;
  }
  // Reads the zone from the session store on each call and not from the cache object, which is why
  // it also tells what a cache opened later would find.
  std::optional<QString> previousZone() const { return Session(host()).previousZone(); }
  // Waits for the refresh to end and swallows its exception: what a failure leaves behind is
  // checked through the box, the zone and the messages, so the case must be able to go on.
  void refresh(const QString& zone) {
    try {
      await(cache->fetchDataAndStoreInBox(zone));
    } catch (const std::exception&) {
    }
  }
  MslDoctorCache* cache = nullptr;
};

// The pickers on a page of their own, in a form.
struct Pickers : Cache {
  Pickers() {
    openAlone("/pickers");
    // Waits for the page itself before building on it; the widgets below take it as their parent
    // and go with it.
    QTRY_VERIFY(page() && page()->objectName() == QLatin1String("page/pickers"));
    // The registered page is a label. Its text is cleared so that it does not show behind the
    // widgets laid over it.
    static_cast<QLabel*>(page())->clear();
    users = new UserPicker(host(), page());
    products = new ProductPicker(host(), page());
    form = new FormState(page());
    auto* layout = new QVBoxLayout(page());
    UserPickerFieldOptions options;
    options.hint = "Choose from the list.";
    options.spinnerSize = 25;
    layout->addWidget(userPickerField(users, options, form));
    // The names chosen arrive through this callback and are kept in `chosen`. Both pickers are
    // given the same form.
    layout->addWidget(mslProductPickerField(
        products, {}, [this](const QString& names) { chosen = names; }, form));
  }
  template <class T>
  T* dropdown(const char* name) const {
    // Null while the dropdown is not on the page. A reload builds it anew, so the cases call this
    // again afterwards and do not keep the old pointer.
    return page()->findChild<T*>(QString::fromLatin1(name));
  }
  // Opens `menu` and answers what its empty result reads: the message, and the button's text.
  QStringList emptyView(platform::SearchableDropdownBase* menu) {
    // The stand-in page may still be settling in: an opening it closes is made again.
    if (!QTest::qWaitFor([&] {
          // Run on every try of the wait: it opens the menu if it is closed and then looks at its
          // state, which becomes Empty when the list has arrived without rows.
          if (!menu->isMenuOpen()) menu->openMenu();
          return menu->menuState() == platform::SearchableDropdownBase::MenuState::Empty;
        }))
      return {QStringLiteral("state %1").arg(int(menu->menuState()))};
    // On a timeout the state reached is returned as text, so the caller's comparison fails and
    // shows it. Otherwise the texts are the visible messages first and then the buttons, the order
    // in which the cases list them.
    QStringList texts;
    for (auto* label : menu->menu()->findChildren<QLabel*>("searchMessage"))
      if (label->isVisibleTo(menu->menu())) texts << label->text();
    for (auto* button : menu->menu()->findChildren<QPushButton*>("searchMessageButton"))
      texts << button->text();
    return texts;
  }
  void pressReload(platform::SearchableDropdownBase* menu) {
    QTest::mouseClick(menu->menu()->findChild<QPushButton*>("searchMessageButton"), Qt::LeftButton);
  }
  UserPicker* users = nullptr;
  ProductPicker* products = nullptr;
  FormState* form = nullptr;
  QString chosen;
};
}  // namespace

class TestMslPickers : public QObject {
  Q_OBJECT
 private slots:
  void refillThenSkipTheSameZone();
  void searchIgnoresCaseOnBothSides_data();
  void searchIgnoresCaseOnBothSides();
  void failedRefreshKeepsTheBoxAndAsksAgain_data();
  void failedRefreshKeepsTheBoxAndAsksAgain();
  void offlineRefreshKeepsTheBoxAndOffersNone();
  void lastRefreshStartedWins_data();
  void lastRefreshStartedWins();
  void userPickerLoadsAnAbsentList();
  void userPickerFailsWhenTheListStaysAbsent();
  void reloadEndsItsSpinnerWhenOffline();
  void productPickerLoadsAnEmptyCache();
  void userPickerEmptyThenReloaded();
  void productPickerEmptyThenReloaded();
  void doctorFieldChoosesAndValidates();
  void doctorFieldWaitsForTheRefresh();
  void doctorFieldSaysTheListCouldNotBeLoaded();
};

void TestMslPickers::refillThenSkipTheSameZone() {
  Cache c;
  c.backend.script(kDoctors, ScriptedReply::json(kBasra));
  c.refresh("Basra");
  // The zone comes before dbName in this body, unlike the requests of the pages for the field
  // reports, and the order is part of the check.
  QCOMPARE(c.backend.requestsTo(kDoctors).first().fields, (Fields{{"myzone", "Basra"}, {"dbName", "zorv"}}));
  QCOMPARE(c.names(), (QStringList{"Hassan ALI", "Omar"}));
  // A number is kept as its digits.
  QCOMPARE(c.cache->getDataLoca("omar").first().surveyId, std::optional<QString>("102"));
  // This id was sent as a number and the other one as text; both are read as text.
  QCOMPARE(c.cache->getDataLoca("hassan").first().surveyId, std::optional<QString>("101"));
  QCOMPARE(c.previousZone(), std::optional<QString>("Basra"));
  // The same zone again: the count stays at 1, as the box already holds Basra's doctors.
  c.refresh("Basra");
  QCOMPARE(c.backend.count(kDoctors), 1);
  // The next opening of a form finds the box and the zone as they were.
  MslDoctorCache reopened(c.host());
  try {
    await(reopened.fetchDataAndStoreInBox(QStringLiteral("Basra")));
  } catch (const std::exception&) {
  }
  QCOMPARE(c.backend.count(kDoctors), 1);
  // The second cache made no request of its own, so its two doctors come from the box that the
  // first one filled.
  QCOMPARE(reopened.getDataLoca(QString()).size(), 2);
  // Another zone replaces the box whole.
  c.backend.script(kDoctors, ScriptedReply::json(kNineveh));
  c.refresh("Nineveh");
  // "Yunus" alone: were the new doctors added to the box, the list would hold three names.
  QCOMPARE(c.names(), QStringList{"Yunus"});
  QCOMPARE(c.previousZone(), std::optional<QString>("Nineveh"));
  QVERIFY(!c.cache->loading());
}

// The search looks at the doctor's name and at the pharmacy, and neither side's case counts.
// "razi" finds "Omar" through "RAZI Pharmacy". An empty search gives the whole list in its order.
void TestMslPickers::searchIgnoresCaseOnBothSides_data() {
  QTest::addColumn<QString>("query");
  QTest::addColumn<QStringList>("found");
  QTest::newRow("empty") << "" << QStringList{"Hassan ALI", "Omar"};
  QTest::newRow("capitals in the name") << "ali" << QStringList{"Hassan ALI"};
  QTest::newRow("capitals in the query") << "OMAR" << QStringList{"Omar"};
  QTest::newRow("pharmacy only") << "razi" << QStringList{"Omar"};
  QTest::newRow("none") << "zzz" << QStringList{};
}

void TestMslPickers::searchIgnoresCaseOnBothSides() {
  QFETCH(QString, query);
  QFETCH(QStringList, found);
  Cache c;
  c.backend.script(kDoctors, ScriptedReply::json(kBasra));
  c.refresh("Basra");
  QStringList names;
  for (const DrNameForMSL& doctor : c.cache->getDataLoca(query)) names << *doctor.surveyName;
  QCOMPARE(names, found);
  // The items for the suggestion list must follow the same search as getDataLoca, so their numbers
  // are compared for each query.
  QCOMPARE(c.cache->doctorItems(query).size(), found.size());
}

// Four ways to fail: an error status, a body that is not JSON, data of the wrong shape and a name
// of the wrong type. They leave the same state behind, but the snackbar is expected just for the
// three that arrive with status 200.
void TestMslPickers::failedRefreshKeepsTheBoxAndAsksAgain_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<int>("status");
  QTest::addColumn<bool>("snackbar");
  QTest::newRow("HTTP 500") << QByteArray(R"({"status":"fail"})") << 500 << false;
  QTest::newRow("not JSON") << QByteArray("<html>") << 200 << true;
  QTest::newRow("data not a list") << QByteArray(R"({"status":"success","data":{}})") << 200 << true;
  QTest::newRow("a name of another type")
      << QByteArray(R"({"status":"success","data":[{"survey_id":1,"survey_name":5}]})") << 200 << true;
}

void TestMslPickers::failedRefreshKeepsTheBoxAndAsksAgain() {
  QFETCH(QByteArray, body);
  QFETCH(int, status);
  QFETCH(bool, snackbar);
  Cache c;
  c.backend.script(kDoctors, ScriptedReply::json(kBasra));
  // Fills the box first: without doctors of an earlier zone there would be nothing to keep or to
  // hold back.
  c.refresh("Basra");
  c.backend.script(kDoctors, ScriptedReply::json(body, status));
  c.refresh("Nineveh");
  // The doctors read last stay in the box, but they are Basra's: none is offered for Nineveh, and
  // the list says it could not be loaded. No zone is named, so the next choice asks again.
  QCOMPARE(c.boxNames(), (QStringList{"Hassan ALI", "Omar"}));
  QCOMPARE(c.names(), QStringList());
  QVERIFY(c.cache->doctorItems(QString()).isEmpty());
  QVERIFY(c.cache->unavailable());
  QCOMPARE(c.previousZone(), std::nullopt);
  QVERIFY(!c.cache->loading());
  QCOMPARE(c.probe->shownSnackbarMessages().contains("Please select the name of Med. Rep."), snackbar);
  c.backend.script(kDoctors, ScriptedReply::json(kBasra));
  c.refresh("Basra");
  // Three requests: Basra, the failed Nineveh and Basra again. The last one is made although the
  // box still holds Basra's doctors, because the failure cleared the zone on record.
  QCOMPARE(c.backend.count(kDoctors), 3);
  QCOMPARE(c.previousZone(), std::optional<QString>("Basra"));
  QCOMPARE(c.names(), (QStringList{"Hassan ALI", "Omar"}));
  QVERIFY(!c.cache->unavailable());
}

void TestMslPickers::offlineRefreshKeepsTheBoxAndOffersNone() {
  Cache c;
  c.backend.script(kDoctors, ScriptedReply::json(kBasra));
  c.refresh("Basra");
  // From here on the backend cannot be reached, so the next refresh ends without a reply.
  c.backend.stopListening();
  c.refresh("Nineveh");
  QCOMPARE(c.probe->told().last().title, QStringLiteral("No Internet"));
  QCOMPARE(c.boxNames(), (QStringList{"Hassan ALI", "Omar"}));
  // The zone on record stays, unlike after a reply that failed. That is what lets Basra be offered
  // again below without a request.
  QCOMPARE(c.previousZone(), std::optional<QString>("Basra"));
  QVERIFY(!c.cache->loading());
  // Basra's doctors are not offered for a representative of Nineveh.
  QCOMPARE(c.names(), QStringList());
  QVERIFY(c.cache->unavailable());
  // A representative of Basra again: the box holds that zone, and offers it without a request.
  c.refresh("Basra");
  QCOMPARE(c.backend.count(kDoctors), 1);
  QCOMPARE(c.names(), (QStringList{"Hassan ALI", "Omar"}));
  QVERIFY(!c.cache->unavailable());
}

// The late reply must be dropped whether or not it can be read.
void TestMslPickers::lastRefreshStartedWins_data() {
  QTest::addColumn<QByteArray>("olderReply");
  QTest::newRow("older reply read") << kBasra;
  QTest::newRow("older reply unreadable") << QByteArray("<html>");
}

void TestMslPickers::lastRefreshStartedWins() {
  QFETCH(QByteArray, olderReply);
  Cache c;
  ScriptedReply slow = ScriptedReply::json(olderReply);
  slow.delayMs = 400;
  // The replies go out in order of arrival: the first request gets the slow one, 400 ms late, and
  // the second is answered at once with Nineveh's doctor.
  c.backend.scriptSequence(kDoctors, {slow, ScriptedReply::json(kNineveh)});
  QCoro::Task<> first = c.cache->fetchDataAndStoreInBox(QStringLiteral("Basra"));
  // Basra's request must arrive first. Were the second refresh started sooner, the two could take
  // each other's replies.
  QTRY_COMPARE(c.backend.count(kDoctors), 1);
  c.refresh("Nineveh");
  QCOMPARE(c.names(), QStringList{"Yunus"});
  // The older reply arrives and is dropped.
  await(std::move(first));
  QCOMPARE(c.names(), QStringList{"Yunus"});
  // An unreadable body from a refresh that still counts does show a snackbar, as the failure cases
  // prove; from one that has been overtaken it shows nothing.
  QVERIFY(c.probe->shownSnackbarMessages().isEmpty());
  QCOMPARE(c.previousZone(), std::optional<QString>("Nineveh"));
  QVERIFY(!c.cache->loading());
}

void TestMslPickers::userPickerLoadsAnAbsentList() {
  Cache c;
  c.backend.script(
      kUsers,
      ScriptedReply::json(
          R"({"status":"success","data":[{"users_id":4,"users_name":"Ali Jasim","users_zone":"Basra"},{"users_id":5,"users_name":"Sara","users_zone":"Najaf"}]})"));
  UserPicker picker(c.host());
  // Nothing is stored yet, so the first call has to ask the server. An empty search returns both
  // users.
  const QVariantList users = await(picker.getUserData(QString()));
  QCOMPARE(c.backend.count(kUsers), 1);
  QCOMPARE(users.size(), 2);
  QCOMPARE(users.first().toMap().value("name").toString(), QStringLiteral("Ali Jasim"));
  QCOMPARE(users.first().toMap().value("zone").toString(), QStringLiteral("Basra"));
  // The stored list is used as it is afterwards.
  QCOMPARE(await(picker.getUserData(QStringLiteral("ara"))).size(), 1);
  QCOMPARE(c.backend.count(kUsers), 1);
}

void TestMslPickers::userPickerFailsWhenTheListStaysAbsent() {
  Cache c;
  c.backend.script(kUsers, ScriptedReply::json(R"({"status":"fail","data":[]})"));
  UserPicker picker(c.host());
  // The reply brings no list, so there is nothing to search: the call throws and does not return
  // an empty result that would read as "no such user".
  QVERIFY_THROWS_EXCEPTION(std::exception, await(picker.getUserData(QString())));
  QVERIFY(c.probe->shownSnackbarMessages().contains("There are unknown issues"));
}

void TestMslPickers::reloadEndsItsSpinnerWhenOffline() {
  Cache c;
  UserPicker picker(c.host());
  QSignalSpy changes(&picker, &LookupPicker::changed);
  c.backend.stopListening();
  // Awaited without a guard: being offline must not make the reload throw.
  await(picker.updateUserList());
  QCOMPARE(c.probe->told().last().title, QStringLiteral("No Internet"));
  // The spinner went; the reload stays on offer, since the list was not reloaded.
  QVERIFY(!picker.loading());
  QVERIFY(!picker.reloaded());
  // Two signals in all, which fits one when the spinner starts and one when it ends. A missing
  // second one would leave a widget that listens showing the spinner.
  QCOMPARE(changes.size(), 2);
}

void TestMslPickers::productPickerLoadsAnEmptyCache() {
  Cache c;
  c.backend.script(
      kItems,
      ScriptedReply::json(
          R"({"status":"success","data":[{"report_item_name":"Cardiomax 10 mg"},{"report_item_name":"ZORVEX"}]})"));
  ProductPicker picker(c.host());
  // The box is empty, so the search first loads the products and then filters them: "zor" finds
  // "ZORVEX" whatever its case.
  QCOMPARE(await(picker.loadItemsFromBox(QStringLiteral("zor"))), QStringList{"ZORVEX"});
  QCOMPARE(c.backend.count(kItems), 1);
  // An explicit reload asks the server even though the products are stored, hence two requests in
  // all.
  await(picker.fetchItemsAndStoreBox());
  QVERIFY(picker.reloaded());
  QVERIFY(!picker.loading());
  QCOMPARE(c.backend.count(kItems), 2);
}

void TestMslPickers::userPickerEmptyThenReloaded() {
  Pickers p;
  p.backend.script(kUsers, ScriptedReply::json(R"({"status":"success","data":[]})"));
  auto* menu = p.dropdown<CustomDropMenu>("userPicker");
  QVERIFY(menu);
  // Before a reload the empty list offers a button to ask again. After one that also came back
  // empty, the message differs and the button is gone, as the last comparison shows.
  QCOMPARE(p.emptyView(menu), (QStringList{"User not found", "Reload user lsit"}));
  ScriptedReply slow = ScriptedReply::json(R"({"status":"success","data":[]})");
  // The delay keeps the reload under way long enough for the spinner to be seen.
  slow.delayMs = 200;
  p.backend.script(kUsers, slow);
  p.pressReload(menu);
  QVERIFY(!menu->isMenuOpen());
  // The picker gives way to the spinner while the list reloads, and comes back after it.
  QTRY_VERIFY(p.page()->findChild<QWidget*>("userPickerLoading"));
  QTRY_VERIFY(!p.users->loading());
  // The pointer is taken anew: the old menu gave way to the spinner, and what stands on the page
  // now may be another widget.
  QTRY_VERIFY((menu = p.dropdown<CustomDropMenu>("userPicker")) && menu->isVisible());
  QCOMPARE(p.emptyView(menu), QStringList{"User Not Found"});
}

void TestMslPickers::productPickerEmptyThenReloaded() {
  Pickers p;
  p.backend.script(kItems, ScriptedReply::json(R"({"status":"success","data":[]})"));
  auto* menu = p.dropdown<CustomDropMenuMulti>("productPicker");
  QVERIFY(menu);
  // The message quotes the text searched for, which is empty here, hence the two quotation marks
  // side by side.
  QCOMPARE(p.emptyView(menu), (QStringList{"No results found for \"\".", "Reload Items List"}));
  p.pressReload(menu);
  // Waits for the end of the reload before looking the menu up, since the message depends on that
  // flag.
  QTRY_VERIFY(p.products->reloaded());
  QTRY_VERIFY((menu = p.dropdown<CustomDropMenuMulti>("productPicker")) && menu->isVisible());
  QCOMPARE(p.emptyView(menu), QStringList{"Item Not Found"});
}

namespace {
// The doctor field on a page of its own, over a cache of Basra's doctors.
struct DoctorPage : Cache {
  DoctorPage() {
    backend.script(kDoctors, ScriptedReply::json(kBasra));
    // The cache is filled before the page opens, so the field starts with Basra's doctors and
    // needs no request of its own.
    refresh("Basra");
    openAlone("/pickers");
    QTRY_VERIFY(page() && page()->objectName() == QLatin1String("page/pickers"));
    static_cast<QLabel*>(page())->clear();
    form = new FormState(page());
    auto* layout = new QVBoxLayout(page());
    // The field writes its choice into the four controllers, given in the order search text, name,
    // zone and region. The cases read them directly.
    layout->addWidget(mslDoctorField(cache, {&search, &name, &zone, &region}, form));
    layout->addStretch(1);
  }
  platform::AutocompleteField* field() const { return page()->findChild<platform::AutocompleteField*>(); }
  QString error() const {
    auto* label = page()->findChild<QLabel*>("mslDoctorError");
    // Empty both when there is no error label and when there is one that is hidden, so a valid
    // field compares equal to an empty text.
    return label && !label->isHidden() ? label->text() : QString();
  }
  TextController search, name, zone, region;
  FormState* form = nullptr;
};
}  // namespace

void TestMslPickers::doctorFieldChoosesAndValidates() {
  DoctorPage d;
  // Validated before anything is chosen, to show the error that must go once a doctor is chosen.
  QVERIFY(!d.form->validate());
  QCOMPARE(d.error(), QStringLiteral("Please select the name of the doctor"));
  QLineEdit* editor = d.field()->editor();
  editor->setFocus();
  // Typed in capitals and found through the pharmacy, yet the choice puts the doctor's name,
  // "Omar", in the field and not the text typed.
  QTest::keyClicks(editor, "RAZI");
  platform::ItemListView* list = nullptr;
  QTRY_VERIFY((list = d.field()->suggestionList()) && list->isVisible() && list->model()->rowCount() == 1);
  const QModelIndex first = list->model()->index(0, 0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
  QTRY_COMPARE(d.name.text(), QStringLiteral("Omar"));
  QCOMPARE(d.search.text(), QStringLiteral("Omar"));
  QCOMPARE(d.zone.text(), QStringLiteral("Basra"));
  QCOMPARE(d.region.text(), QStringLiteral("Centre"));
  QVERIFY(d.form->validate());
  QCOMPARE(d.error(), QString());
  // A text that matches nobody.
  editor->selectAll();
  QTest::keyClicks(editor, "zzz");
  QTRY_VERIFY(d.field()->panel() && d.field()->panel()->findChild<QLabel*>("searchMessage") &&
              d.field()->panel()->findChild<QLabel*>("searchMessage")->text() ==
                  QLatin1String("Dr. Not Found."));
}

void TestMslPickers::doctorFieldWaitsForTheRefresh() {
  DoctorPage d;
  ScriptedReply slow = ScriptedReply::json(kNineveh);
  // Slow enough for the notice that stands in for the field to be found before the doctors arrive.
  slow.delayMs = 300;
  d.backend.script(kDoctors, slow);
  // Started and kept, not awaited yet: the page has to be looked at while the refresh is running.
  QCoro::Task<> refresh = d.cache->fetchDataAndStoreInBox(QStringLiteral("Nineveh"));
  QTRY_VERIFY(d.page()->findChild<QWidget*>("mslDoctorLoading"));
  QCOMPARE(d.page()->findChild<QWidget*>("mslDoctorLoading")->findChild<QLabel*>()->text(),
           QStringLiteral("Please wait while loading Dr's list"));
  await(std::move(refresh));
  QTRY_VERIFY(d.field() && d.field()->isVisible());
  // The notice may be deleted or merely hidden once the field is back; either will do.
  QVERIFY(!d.page()->findChild<QWidget*>("mslDoctorLoading") ||
          !d.page()->findChild<QWidget*>("mslDoctorLoading")->isVisibleTo(d.page()));
}

void TestMslPickers::doctorFieldSaysTheListCouldNotBeLoaded() {
  DoctorPage d;
  // An error status after a good load: the box keeps Basra's doctors while the zone wanted is
  // Nineveh.
  d.backend.script(kDoctors, ScriptedReply::json(R"({"status":"fail"})", 500));
  d.refresh("Nineveh");
  const QString told =
      QStringLiteral("The Dr's list could not be loaded. Choose the Med. Rep. again to retry.");
  QLabel* notice = nullptr;
  // The notice stands on the page before anything is typed, so the user learns of the failure
  // without searching.
  QTRY_VERIFY((notice = d.page()->findChild<QLabel*>("mslDoctorUnavailable")) &&
              notice->isVisibleTo(d.page()));
  QCOMPARE(notice->text(), told);
  // Basra's "Omar" is in the box but not offered.
  QLineEdit* editor = d.field()->editor();
  editor->setFocus();
  // "omar" would match a doctor in the box. The panel must give the same text as the notice and
  // not "Dr. Not Found.", which would suggest that the list had been searched.
  QTest::keyClicks(editor, "omar");
  QTRY_VERIFY(d.field()->panel() && d.field()->panel()->findChild<QLabel*>("searchMessage") &&
              d.field()->panel()->findChild<QLabel*>("searchMessage")->text() == told);
}

QTEST_MAIN(TestMslPickers)
#include "tst_msl_pickers.moc"
