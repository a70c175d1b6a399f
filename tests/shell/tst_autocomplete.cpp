#include "app_fixture.h"
#include "app_probe.h"
#include "settle.h"

#include "platform/state/text_controller.h"
#include "platform/widgets/autocomplete_field.h"
#include "platform/widgets/item_list.h"
#include "platform/widgets/spinner.h"

#include <QCoro/QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>
#include <vector>

using platform::AutocompleteField;
using platform::ItemListView;
using testing_support::findByName;
using testing_support::waitPast;

namespace {
constexpr int kDebounce = 50;
// Long enough for a debounce left running to fire; only ever used to show that nothing more came.
constexpr int kSettle = kDebounce * 4;

// One call of the source, held until the test answers it.
class Call : public QObject {
  Q_OBJECT
 public:
  explicit Call(QString asked) : query(std::move(asked)) {}
  void answer(const QVariantList& answered) {
    items = answered;
    emit settled();
  }
  void fail(const QString& message) {
    failure = message;
    emit settled();
  }
  const QString query;
  QVariantList items;
  QString failure;
  bool ended = false;  // the source's coroutine has returned or thrown
 signals:
  void settled();
};

QCoro::Task<QVariantList> heldAnswer(Call* call) {
  auto settled = qCoro(call, &Call::settled);
  co_await settled;
  call->ended = true;
  if (!call->failure.isEmpty()) throw std::runtime_error(call->failure.toStdString());
  co_return call->items;
}

QVariantMap doctor(int id, const QString& name) {
  return QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
}
QString nameOf(const QVariant& item) { return item.toMap().value(QStringLiteral("name")).toString(); }
QVariantList threeDoctors() {
  return {doctor(1, QStringLiteral("Dr. Ali")), doctor(2, QStringLiteral("Dr. Omar")),
          doctor(3, QStringLiteral("Dr. Sara"))};
}

QLabel* plain(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A form in a real window: the field with a short debounce over a source whose every call the
// test answers by hand, and another input under it.
struct Form {
  std::vector<std::unique_ptr<Call>> calls;  // outlives the window: a pending source may still wait on one
  TextController text;
  QMainWindow window;
  QPointer<AutocompleteField> field;
  QLineEdit* other = nullptr;

  explicit Form(const QString& initial = {}) : text(initial) {
    window.resize(600, 480);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    field = new AutocompleteField(&text);
    field->setDebounceMs(kDebounce);
    field->setSource([this](QString query) {
      calls.push_back(std::make_unique<Call>(query));
      return heldAnswer(calls.back().get());
    });
    other = new QLineEdit;
    other->setObjectName(QStringLiteral("otherInput"));
    column->addWidget(field);
    column->addWidget(other);
    column->addStretch(1);
    window.setCentralWidget(page);
    window.show();
  }

  // The window on screen and active, the pointer in its bottom corner, away from any row.
  bool ready() {
    if (!QTest::qWaitForWindowExposed(&window)) return false;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    QTest::mouseMove(window.windowHandle(), QPoint(window.width() - 2, window.height() - 2));
    return true;
  }

  QStringList queries() const {
    QStringList asked;
    for (const auto& call : calls) asked << call->query;
    return asked;
  }
  // Types as the user does and waits for the debounce to ask the source; null when it does not.
  Call* typeAndWait(const QString& typed) {
    const size_t before = calls.size();
    QTest::keyClicks(field->editor(), typed);
    if (!QTest::qWaitFor([&] { return calls.size() > before; }, 5000)) return nullptr;
    return calls.back().get();
  }

  // The page the panel shows ("autocompleteList", "autocompleteWaiting", ...), when it is that one.
  QWidget* page(const QString& name) const {
    QWidget* found = findByName(field->panel(), name);
    return found && found->isVisible() ? found : nullptr;
  }
  // The list of suggestions, while it shows.
  platform::ItemListView* list() const {
    return qobject_cast<platform::ItemListView*>(page(QStringLiteral("autocompleteList")));
  }
  int rowCount() const { return list() ? list()->model()->rowCount() : 0; }
  QStringList rowTexts() const {
    QStringList texts;
    for (int row = 0; row < rowCount(); ++row) texts << list()->model()->index(row, 0).data().toString();
    return texts;
  }
  QRect rowRect(int row) const { return list()->visualRect(list()->model()->index(row, 0)); }
  // A real click on a row of the list.
  void clickRow(int row) {
    ItemListView* view = list();
    view->scrollTo(view->model()->index(row, 0));
    click(view->viewport(), rowRect(row).center());
  }
  // A real click through the window: it lands on whatever lies there, overlay or page.
  void click(QWidget* widget, QPoint at = QPoint(-1, -1)) {
    if (at == QPoint(-1, -1)) at = widget->rect().center();
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&window, at));
  }
};
}  // namespace

class TestAutocomplete : public QObject {
  Q_OBJECT
 private slots:
  // Asking
  void typingAsksOnceWithTheLastText();
  void controllerTextShowsWithoutAsking();
  void waitingThenRows_data();
  void waitingThenRows();
  void largeAnswerListsEveryItem();
  void rowsAreReadWhenShown();
  void headingShowsOverTheRowsOnly();
  void immediateAnswerShowsNoWaitingPage();
  void staleAnswerIsDropped_data();
  void staleAnswerIsDropped();
  void emptyViewButtonIsClickable();
  void errorViews_data();
  void errorViews();

  // Choosing
  void choosing_data();
  void choosing();
  void choiceDropsAPendingDebounce();
  void receiverMayDeleteTheField();

  // Closing and lifetime
  void closing_data();
  void closing();
  void fieldDeletedWhileTheSourceRuns();

  // The overlay and the field
  void panelIsAnOverlayUnderTheField();
  void prefixAndSuffixAreReplaceable();
};

void TestAutocomplete::typingAsksOnceWithTheLastText() {
  Form form;
  QVERIFY(form.ready());
  QCOMPARE(AutocompleteField().debounceMs(), 300);
  QTest::keyClicks(form.field->editor(), QStringLiteral("sar"));
  QVERIFY(form.calls.empty());  // not at the keys themselves
  QCOMPARE(form.text.text(), QStringLiteral("sar"));
  QTRY_COMPARE(form.queries(), QStringList{"sar"});
  QVERIFY(form.field->suggestionsOpen());
  QVERIFY(waitPast(kSettle));
  QCOMPARE(form.calls.size(), size_t(1));  // once for the three letters
  // Another letter asks again, with the whole text as it stands.
  QTest::keyClicks(form.field->editor(), QStringLiteral("a "));
  QTRY_COMPARE(form.queries(), (QStringList{"sar", "sara "}));
  // Emptying the field by typing asks again, with the empty text: what it matches is the source's
  // to say (the doctor search lists the whole zone).
  form.field->editor()->selectAll();
  QTest::keyClick(form.field->editor(), Qt::Key_Backspace);
  QCOMPARE(form.text.text(), QString());
  QTRY_COMPARE(form.queries(), (QStringList{"sar", "sara ", ""}));
  QVERIFY(form.field->suggestionsOpen());
  form.calls.back()->answer({QStringLiteral("Dr. Sara"), QStringLiteral("Dr. Omar")});
  QTRY_COMPARE(form.rowTexts(), (QStringList{"Dr. Sara", "Dr. Omar"}));
  QVERIFY(waitPast(kSettle));
  QCOMPARE(form.calls.size(), size_t(3));
  // Without a source typing asks nothing and opens nothing.
  form.field->setSource({});
  QTest::keyClicks(form.field->editor(), QStringLiteral("x"));
  QVERIFY(waitPast(kSettle));
  QVERIFY(!form.field->suggestionsOpen());
}

void TestAutocomplete::controllerTextShowsWithoutAsking() {
  Form form(QStringLiteral("Dr. Ali"));
  QVERIFY(form.ready());
  QCOMPARE(form.field->editor()->text(), QStringLiteral("Dr. Ali"));
  form.text.setText(QStringLiteral("Dr. Omar"));
  QCOMPARE(form.field->editor()->text(), QStringLiteral("Dr. Omar"));
  form.text.clear();
  QCOMPARE(form.field->editor()->text(), QString());
  QVERIFY(waitPast(kSettle));
  QVERIFY(form.calls.empty());
  QVERIFY(!form.field->suggestionsOpen());
  // A field of its own keeps its text in a controller of its own.
  AutocompleteField alone;
  QVERIFY(alone.controller());
  alone.controller()->setText(QStringLiteral("kept"));
  QCOMPARE(alone.editor()->text(), QStringLiteral("kept"));
}

void TestAutocomplete::waitingThenRows_data() {
  QTest::addColumn<bool>("ownViews");
  QTest::addColumn<QVariantList>("answer");
  QTest::addColumn<QStringList>("rows");
  // Text from the backend shows as it is, never as markup.
  QTest::newRow("defaults: a spinner, the items' text")
      << false << QVariantList{"<b>Ali</b>", 12} << QStringList{"<b>Ali</b>", "12"};
  QTest::newRow("the caller's views")
      << true << threeDoctors() << QStringList{"Dr. Ali", "Dr. Omar", "Dr. Sara"};
}

void TestAutocomplete::waitingThenRows() {
  QFETCH(bool, ownViews);
  QFETCH(QVariantList, answer);
  QFETCH(QStringList, rows);
  Form form;
  QStringList built;
  if (ownViews) {
    form.field->setWaitingView([] { return plain(QStringLiteral("Searching")); });
    form.field->setItemView([&built](const QVariant& item) {
      built << nameOf(item);
      return plain(nameOf(item));
    });
    form.field->setItemLabel(nameOf);
  }
  QVERIFY(form.ready());
  Call* call = form.typeAndWait(QStringLiteral("dr"));
  QVERIFY(call);
  QWidget* waiting = form.page(QStringLiteral("autocompleteWaiting"));
  QVERIFY(waiting);
  if (ownViews)
    QCOMPARE(waiting->findChild<QLabel*>()->text(), QStringLiteral("Searching"));
  else
    QVERIFY(waiting->findChild<platform::CircularSpinner*>());
  QCOMPARE(form.rowCount(), 0);
  call->answer(answer);
  QTRY_COMPARE(form.rowTexts(), rows);
  QVERIFY(!form.page(QStringLiteral("autocompleteWaiting")));
  for (QLabel* label : form.field->panel()->findChildren<QLabel*>())
    QCOMPARE(label->textFormat(), Qt::PlainText);
  // Each row's tooltip shows its text as it is.
  for (int row = 0; row < form.rowCount(); ++row)
    QCOMPARE(testing_support::shownToolTip(form.list()->viewport(), form.rowRect(row).center()), rows[row]);
  if (!ownViews) return;
  QTRY_VERIFY(!built.isEmpty());  // the caller's rows are drawn from its views
  for (const QString& name : std::as_const(built)) QVERIFY(rows.contains(name));
}

// Every match is listed, however many; only the rows on screen are ever built.
void TestAutocomplete::headingShowsOverTheRowsOnly() {
  Form form;
  form.field->setListHeading(QStringLiteral("Do you mean?"));
  QVERIFY(form.ready());
  Call* call = form.typeAndWait(QStringLiteral("dr"));
  QVERIFY(call);
  const auto heading = [&] { return form.page(QStringLiteral("autocompleteHeading")); };
  // Not while the answer is awaited.
  QVERIFY(!heading());
  call->answer(threeDoctors());
  QTRY_COMPARE(form.rowCount(), 3);
  QVERIFY(heading());
  QCOMPARE(qobject_cast<QLabel*>(heading())->text(), QStringLiteral("Do you mean?"));
  QCOMPARE(qobject_cast<QLabel*>(heading())->textFormat(), Qt::PlainText);
  // The panel makes room for it above the rows.
  QVERIFY(heading()->geometry().bottom() <= form.list()->geometry().top());
  // ... so that the three rows still show whole, without scrolling.
  QVERIFY(form.list()->viewport()->height() > form.rowRect(2).bottom());
  // Without a heading, none shows.
  form.field->setListHeading(QString());
  QVERIFY(!heading());
}

void TestAutocomplete::largeAnswerListsEveryItem() {
  Form form;
  int built = 0;
  form.field->setItemView([&built](const QVariant& item) {
    ++built;
    return plain(item.toString());
  });
  QVariantList chosen;
  QObject::connect(form.field, &AutocompleteField::chosen, form.field,
                   [&](const QVariant& item) { chosen << item; });
  QVERIFY(form.ready());
  QVariantList many;
  for (int i = 0; i < 20000; ++i) many << QStringLiteral("Doctor %1").arg(i);
  Call* call = form.typeAndWait(QStringLiteral("doc"));
  QVERIFY(call);
  call->answer(many);
  QTRY_COMPARE(form.rowCount(), 20000);
  QCOMPARE(form.list()->model()->index(19999, 0).data().toString(), QStringLiteral("Doctor 19999"));
  // Held to its limit, the panel scrolls.
  QCOMPARE(form.field->panel()->height(), AutocompleteField::kMaxPanelHeight);
  QScrollBar* bar = form.list()->verticalScrollBar();
  QTRY_VERIFY(bar->maximum() > 0);
  QCOMPARE(bar->value(), 0);
  const int onScreen = form.list()->viewport()->height() / form.rowRect(0).height() + 2;
  QTRY_VERIFY(built > 0);
  QVERIFY2(built <= onScreen, qPrintable(QString::number(built)));
  // The keyboard reaches the last match and brings it into view; Enter chooses it.
  QTest::keyClick(form.field->editor(), Qt::Key_Up);
  QCOMPARE(form.list()->highlightedRow(), 19999);
  QCOMPARE(bar->value(), bar->maximum());
  QVERIFY(form.list()->viewport()->rect().contains(form.rowRect(19999)));
  QTest::keyClick(form.field->editor(), Qt::Key_PageUp);
  QVERIFY(form.list()->highlightedRow() < 19999);
  QTest::keyClick(form.field->editor(), Qt::Key_PageDown);
  QCOMPARE(form.list()->highlightedRow(), 19999);
  QTest::keyClick(form.field->editor(), Qt::Key_Return);
  QCOMPARE(chosen, QVariantList{QStringLiteral("Doctor 19999")});
  QVERIFY(built <= 3 * onScreen);  // the scrolling drew the rows it passed on screen only
}

namespace {
// An answer of numbered doctors that counts how often a row is read.
class CountedRows : public platform::ItemRows {
 public:
  explicit CountedRows(int count) : m_count(count) {}
  int count() const override { return m_count; }
  QVariant at(int row) const override {
    ++reads;
    return QStringLiteral("Doctor %1").arg(row);
  }
  mutable int reads = 0;

 private:
  int m_count;
};
}  // namespace

// An answer of rows read on demand is listed whole, yet only the rows drawn (and the one chosen) are
// ever read from it.
void TestAutocomplete::rowsAreReadWhenShown() {
  Form form;
  const auto rows = std::make_shared<CountedRows>(20000);
  form.field->setRowSource([rows](QString) -> QCoro::Task<platform::SharedRows> { co_return rows; });
  QVariantList chosen;
  QObject::connect(form.field, &AutocompleteField::chosen, form.field,
                   [&](const QVariant& item) { chosen << item; });
  QVERIFY(form.ready());
  QTest::keyClicks(form.field->editor(), QStringLiteral("d"));
  QTRY_COMPARE(form.rowCount(), 20000);
  QTRY_VERIFY(form.list()->viewport()->isVisible());
  QCoreApplication::processEvents();
  const int onScreen = form.list()->viewport()->height() / form.rowRect(0).height() + 2;
  QCOMPARE(form.list()->model()->index(19999, 0).data().toString(), QStringLiteral("Doctor 19999"));
  QTest::keyClick(form.field->editor(), Qt::Key_Up);
  QTest::keyClick(form.field->editor(), Qt::Key_Return);
  QCOMPARE(chosen, QVariantList{QStringLiteral("Doctor 19999")});
  QVERIFY2(rows->reads <= 3 * onScreen, qPrintable(QString::number(rows->reads)));
}

// A source that answers without suspending (a search of a local cache) goes straight to its rows.
void TestAutocomplete::immediateAnswerShowsNoWaitingPage() {
  Form form;
  int waitingViews = 0;
  form.field->setWaitingView([&waitingViews] {
    ++waitingViews;
    return plain(QStringLiteral("Searching"));
  });
  form.field->setSource([](QString query) -> QCoro::Task<QVariantList> {
    co_return QVariantList{query + "1", query + "2"};
  });
  QVERIFY(form.ready());
  QTest::keyClicks(form.field->editor(), QStringLiteral("dr"));
  QTRY_COMPARE(form.rowTexts(), (QStringList{"dr1", "dr2"}));
  QCOMPARE(waitingViews, 0);
}

void TestAutocomplete::staleAnswerIsDropped_data() {
  QTest::addColumn<bool>("olderFirst");
  QTest::addColumn<bool>("olderFails");
  QTest::newRow("the older answer comes while the newer search runs") << true << false;
  QTest::newRow("the older answer comes after the newer one") << false << false;
  QTest::newRow("the older search fails after the newer one answered") << false << true;
}

void TestAutocomplete::staleAnswerIsDropped() {
  QFETCH(bool, olderFirst);
  QFETCH(bool, olderFails);
  Form form;
  QVERIFY(form.ready());
  Call* older = form.typeAndWait(QStringLiteral("a"));
  QVERIFY(older);
  Call* newer = form.typeAndWait(QStringLiteral("l"));
  QVERIFY(newer);
  QCOMPARE(form.queries(), (QStringList{"a", "al"}));
  const auto endOlder = [&] {
    if (olderFails)
      older->fail(QStringLiteral("late failure"));
    else
      older->answer({QStringLiteral("older")});
    QTRY_VERIFY(older->ended);
  };
  if (olderFirst) {
    endOlder();
    QVERIFY(form.page(QStringLiteral("autocompleteWaiting")));  // still waiting for the newer one
    QCOMPARE(form.rowCount(), 0);
  }
  newer->answer({QStringLiteral("newer")});
  QTRY_COMPARE(form.rowTexts(), QStringList{"newer"});
  if (!olderFirst) endOlder();
  QCoreApplication::processEvents();
  QCOMPARE(form.rowTexts(), QStringList{"newer"});
  QVERIFY(!form.page(QStringLiteral("autocompleteError")));
}

void TestAutocomplete::emptyViewButtonIsClickable() {
  Form form;
  QStringList shownFor;
  int added = 0;
  form.field->setEmptyView([&](const QString& query) {
    shownFor << query;
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    column->addWidget(plain(QStringLiteral("No doctor named ") + query));
    auto* add = new QPushButton(QStringLiteral("Add a doctor"));
    add->setObjectName(QStringLiteral("addDoctor"));
    QObject::connect(add, &QPushButton::clicked, add, [&added] { ++added; });
    column->addWidget(add);
    return view;
  });
  QVERIFY(form.ready());
  Call* call = form.typeAndWait(QStringLiteral("zed"));
  QVERIFY(call);
  call->answer({});
  QTRY_VERIFY(form.page(QStringLiteral("autocompleteEmpty")));
  QWidget* empty = form.page(QStringLiteral("autocompleteEmpty"));
  QCOMPARE(shownFor, QStringList{"zed"});
  QCOMPARE(empty->findChild<QLabel*>()->text(), QStringLiteral("No doctor named zed"));
  QCOMPARE(form.rowCount(), 0);
  auto* add = findByName<QPushButton>(empty, QStringLiteral("addDoctor"));
  QVERIFY(add->isVisible());
  form.click(add);
  QCOMPARE(added, 1);
  QVERIFY(form.field->suggestionsOpen());  // a click inside the panel leaves it open
}

void TestAutocomplete::errorViews_data() {
  QTest::addColumn<bool>("ownView");
  QTest::addColumn<QString>("shown");
  QTest::newRow("the message, as it is") << false << "<b>server</b> down";
  QTest::newRow("the caller's view") << true << "Could not search: <b>server</b> down";
}

void TestAutocomplete::errorViews() {
  QFETCH(bool, ownView);
  QFETCH(QString, shown);
  Form form;
  if (ownView)
    form.field->setErrorView(
        [](const QString& message) { return plain(QStringLiteral("Could not search: ") + message); });
  QVERIFY(form.ready());
  Call* call = form.typeAndWait(QStringLiteral("om"));
  QVERIFY(call);
  call->fail(QStringLiteral("<b>server</b> down"));
  QTRY_VERIFY(form.page(QStringLiteral("autocompleteError")));
  auto* label = form.page(QStringLiteral("autocompleteError"))->findChild<QLabel*>();
  QCOMPARE(label->text(), shown);
  QCOMPARE(label->textFormat(), Qt::PlainText);
  QCOMPARE(form.rowCount(), 0);
  QVERIFY(form.field->suggestionsOpen());
  // The next keystroke searches again and the error gives way.
  Call* again = form.typeAndWait(QStringLiteral("a"));
  QVERIFY(again);
  again->answer(threeDoctors());
  QTRY_COMPARE(form.rowCount(), 3);
  QVERIFY(!form.page(QStringLiteral("autocompleteError")));
}

void TestAutocomplete::choosing_data() {
  QTest::addColumn<int>("clickRow");
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<int>("chosenRow");  // -1: nothing is chosen
  const int down = Qt::Key_Down, up = Qt::Key_Up, enter = Qt::Key_Return;
  QTest::newRow("a click on the second row") << 1 << QList<int>{} << 1;
  QTest::newRow("Down, Down, Enter") << -1 << QList<int>{down, down, enter} << 1;
  QTest::newRow("Down, Down, Up, Enter") << -1 << QList<int>{down, down, up, enter} << 0;
  QTest::newRow("Down past the end holds the last") << -1 << QList<int>{down, down, down, down, enter} << 2;
  QTest::newRow("Up from nothing picks the last") << -1 << QList<int>{up, int(Qt::Key_Enter)} << 2;
  QTest::newRow("Enter with nothing highlighted") << -1 << QList<int>{enter} << -1;
}

void TestAutocomplete::choosing() {
  QFETCH(int, clickRow);
  QFETCH(QList<int>, keys);
  QFETCH(int, chosenRow);
  Form form;
  form.field->setItemView([](const QVariant& item) { return plain(nameOf(item)); });
  QVariantList chosen;
  // As the form does: the choice's name goes into the field through the controller.
  QObject::connect(form.field, &AutocompleteField::chosen, form.field, [&](const QVariant& item) {
    chosen << item;
    form.text.setText(nameOf(item));
  });
  QVERIFY(form.ready());
  Call* call = form.typeAndWait(QStringLiteral("dr"));
  QVERIFY(call);
  call->answer(threeDoctors());
  QTRY_COMPARE(form.rowCount(), 3);
  if (clickRow >= 0) form.clickRow(clickRow);
  for (int key : keys) QTest::keyClick(form.field->editor(), Qt::Key(key));
  if (chosenRow < 0) {
    QVERIFY(chosen.isEmpty());
    QVERIFY(form.field->suggestionsOpen());
    return;
  }
  QCOMPARE(chosen, QVariantList{threeDoctors()[chosenRow]});
  QVERIFY(!form.field->suggestionsOpen());
  QVERIFY(!form.field->panel()->isVisible());
  const QString name = nameOf(threeDoctors()[chosenRow]);
  QCOMPARE(form.field->editor()->text(), name);
  // The text set by the choice opens nothing again.
  QVERIFY(waitPast(kSettle));
  QVERIFY(!form.field->suggestionsOpen());
  QCOMPARE(form.calls.size(), size_t(1));
}

// A letter typed just before the click arms the debounce again; the choice must disarm it, or the
// panel would open over the chosen name.
void TestAutocomplete::choiceDropsAPendingDebounce() {
  Form form;
  QObject::connect(form.field, &AutocompleteField::chosen, form.field,
                   [&](const QVariant& item) { form.text.setText(item.toString()); });
  QVERIFY(form.ready());
  Call* call = form.typeAndWait(QStringLiteral("dr"));
  QVERIFY(call);
  call->answer({QStringLiteral("Dr. Ali"), QStringLiteral("Dr. Omar")});
  QTRY_COMPARE(form.rowCount(), 2);
  form.field->setDebounceMs(60000);  // no timer can fire before the click, however slow the machine
  QTest::keyClicks(form.field->editor(), QStringLiteral("x"));
  form.clickRow(1);
  QCOMPARE(form.text.text(), QStringLiteral("Dr. Omar"));
  // Shortening the interval restarts a timer still running: it would fire within the wait.
  form.field->setDebounceMs(kDebounce);
  QVERIFY(waitPast(kSettle));
  QVERIFY(!form.field->suggestionsOpen());
  QCOMPARE(form.calls.size(), size_t(1));
}

// A page rebuilt on the choice deletes the field inside its own row's click.
void TestAutocomplete::receiverMayDeleteTheField() {
  Form form;
  QObject::connect(form.field, &AutocompleteField::chosen, form.field, [&] { delete form.field.data(); });
  QVERIFY(form.ready());
  Call* call = form.typeAndWait(QStringLiteral("dr"));
  QVERIFY(call);
  call->answer(threeDoctors());
  QTRY_COMPARE(form.rowCount(), 3);
  QPointer<QWidget> panel = form.field->panel();
  form.clickRow(0);
  QVERIFY(!form.field);
  QVERIFY(!panel || !panel->isVisible());
  QTRY_VERIFY(!panel);
}

void TestAutocomplete::closing_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Escape") << "escape";
  QTest::newRow("a click outside") << "click outside";
  QTest::newRow("the text set through the controller") << "controller";
  QTest::newRow("the field hidden") << "hidden";
  QTest::newRow("the focus moved to another input") << "focus";
  QTest::newRow("closeSuggestions") << "call";
}

// Each way of closing also drops the search still running: its answer opens nothing.
void TestAutocomplete::closing() {
  QFETCH(QString, how);
  Form form;
  QVERIFY(form.ready());
  form.field->editor()->setFocus();
  Call* call = form.typeAndWait(QStringLiteral("al"));
  QVERIFY(call);
  QVERIFY(form.field->suggestionsOpen());
  QWidget* barrier = findByName(&form.window, QStringLiteral("autocompleteBarrier"));
  QVERIFY(barrier && barrier->isVisible());
  if (how == "escape") {
    QTest::keyClick(form.field->editor(), Qt::Key_Escape);
  } else if (how == "click outside") {
    form.click(&form.window, QPoint(form.window.width() - 10, form.window.height() - 10));
  } else if (how == "controller") {
    form.text.setText(QStringLiteral("Dr. Ali"));
  } else if (how == "hidden") {
    form.field->hide();
  } else if (how == "focus") {
    form.other->setFocus();
  } else {
    form.field->closeSuggestions();
  }
  QVERIFY(!form.field->suggestionsOpen());
  QVERIFY(!form.field->panel()->isVisible());
  QVERIFY(!barrier->isVisible());
  call->answer(threeDoctors());
  QTRY_VERIFY(call->ended);
  QCoreApplication::processEvents();
  QVERIFY(!form.field->suggestionsOpen());
  QVERIFY(!form.field->panel()->isVisible());
  QCOMPARE(form.calls.size(), size_t(1));
}

void TestAutocomplete::fieldDeletedWhileTheSourceRuns() {
  Form form;
  QVERIFY(form.ready());
  Call* call = form.typeAndWait(QStringLiteral("sa"));
  QVERIFY(call);
  QPointer<QWidget> panel = form.field->panel();
  QPointer<QWidget> barrier = findByName(&form.window, QStringLiteral("autocompleteBarrier"));
  QVERIFY(panel->isVisible());
  delete form.field.data();
  QVERIFY(!panel->isVisible());  // the overlay leaves the window with its field
  QVERIFY(!barrier->isVisible());
  QTRY_VERIFY(!panel && !barrier);
  call->answer(threeDoctors());  // the source ends after its field went
  QTRY_VERIFY(call->ended);
  QCoreApplication::processEvents();
  QVERIFY(!findByName(&form.window, QStringLiteral("autocompletePanel")));
}

void TestAutocomplete::panelIsAnOverlayUnderTheField() {
  Form form;
  QVERIFY(form.ready());
  Call* call = form.typeAndWait(QStringLiteral("doc"));
  QVERIFY(call);
  QVariantList many;
  for (int i = 0; i < 80; ++i) many << QStringLiteral("Doctor %1").arg(i);
  call->answer(many);
  QTRY_COMPARE(form.rowCount(), 80);
  QWidget* panel = form.field->panel();
  QCOMPARE(panel->objectName(), QStringLiteral("autocompletePanel"));
  QCOMPARE(panel->parentWidget(), &form.window);  // an overlay in the window, not a window
  QVERIFY(!panel->isWindow());
  QCOMPARE(form.window.children().last(), panel);  // raised over everything
  QLineEdit* editor = form.field->editor();
  const auto fieldRect = [&] { return QRect(editor->mapTo(&form.window, QPoint(0, 0)), editor->size()); };
  QVERIFY(panel->y() > fieldRect().bottom());
  QCOMPARE(panel->x(), fieldRect().x());
  QCOMPARE(panel->width(), fieldRect().width());
  QCOMPARE(panel->height(), AutocompleteField::kMaxPanelHeight);
  // A click in the field itself goes to the field, which keeps its suggestions.
  form.click(editor, QPoint(5, editor->height() / 2));
  QVERIFY(form.field->suggestionsOpen());
  // The panel follows the field when the window changes its size.
  const int before = fieldRect().width();
  form.window.resize(320, 600);
  QTRY_VERIFY(fieldRect().width() < before);
  QTRY_COMPARE(panel->width(), fieldRect().width());
  QCOMPARE(panel->x(), fieldRect().x());
  QVERIFY(panel->y() > fieldRect().bottom());
  // A short answer: as high as its rows, no higher.
  Call* few = form.typeAndWait(QStringLiteral("t"));
  QVERIFY(few);
  // A long name keeps to one line, cut with an ellipsis; its tooltip holds it whole.
  const QString longName = QStringLiteral("Dr. Abdulrahman Al-Khafaji, Basra General Hospital, cardiology");
  few->answer({QStringLiteral("Dr. Ali"), longName});
  QTRY_COMPARE(form.rowCount(), 2);
  QCOMPARE(form.rowRect(1).height(), form.rowRect(0).height());
  QVERIFY(panel->height() < AutocompleteField::kMaxPanelHeight);
  QVERIFY(panel->height() >= form.rowRect(0).height() * 2);
  QTRY_COMPARE(form.list()->verticalScrollBar()->maximum(), 0);  // nothing to scroll
  QCOMPARE(testing_support::shownToolTip(form.list()->viewport(), form.rowRect(1).center()), longName);
}

void TestAutocomplete::prefixAndSuffixAreReplaceable() {
  Form form;
  QVERIFY(form.ready());
  QLineEdit* editor = form.field->editor();
  QPointer<QLabel> first = plain(QStringLiteral("@"));
  form.field->setPrefix(first);
  QCOMPARE(form.field->prefix(), first.data());
  QCOMPARE(first->parentWidget(), editor);  // inside the field's outline
  QVERIFY(first->isVisible());
  QVERIFY(editor->rect().contains(first->geometry()));
  QVERIFY(editor->textMargins().left() > first->width());  // the text starts after it
  QPointer<QLabel> second = plain(QStringLiteral("#"));
  form.field->setPrefix(second);
  QCOMPARE(form.field->prefix(), second.data());
  QTRY_VERIFY(!first);
  form.field->setPrefix(nullptr);
  QVERIFY(!form.field->prefix());
  QTRY_VERIFY(!second);
  QCOMPARE(editor->textMargins().left(), 0);
  // A clear button as the suffix, at the end, which swaps itself for another in its own click.
  QTest::keyClicks(editor, QStringLiteral("om"));
  QPointer<QToolButton> clear = new QToolButton;
  clear->setText(QStringLiteral("x"));
  QObject::connect(clear, &QToolButton::clicked, clear, [&] {
    form.text.clear();
    form.field->setSuffix(plain(QStringLiteral("-")));
  });
  form.field->setSuffix(clear);
  QCOMPARE(clear->parentWidget(), editor);
  QVERIFY(clear->geometry().left() > editor->width() / 2);
  QVERIFY(editor->textMargins().right() > clear->width());
  form.click(clear);
  QCOMPARE(editor->text(), QString());
  QVERIFY(!form.field->suggestionsOpen());
  QTRY_VERIFY(!clear);
  QCOMPARE(qobject_cast<QLabel*>(form.field->suffix())->text(), QStringLiteral("-"));
}

QTEST_MAIN(TestAutocomplete)
#include "tst_autocomplete.moc"
