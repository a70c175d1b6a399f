// The lazily drawn card list: only the cards in view exist, whatever the length of the list; rows of
// different heights are laid out without overlap and stay put while estimates give way to measures;
// an update rebuilds only the cards whose record changed; the keyboard reaches every card.
#include "platform/widgets/card_list.h"

#include "platform/state/dialog_layer.h"
#include "platform/tasks/turn_clock.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace {

struct Record {
  QString id;
  QString text;
  bool pressable = true;
  bool twoControls = false;  // another button before "act"
};

// A window with a field above the list and a button below it, the list showing `records`.
struct Page {
  QWidget window;
  QLineEdit* before;
  platform::CardList* list;
  QPushButton* after;
  QList<Record> records;
  QStringList pressed;
  QHash<QString, QString> suffix;  // a record's extra text, changed by tests
  int buildMs = 0;                 // how long each card takes to build, at least
  int turn = 0;                    // the turns of the event loop so far
  QList<int> builtInTurn;          // the turn each card was built in

  explicit Page(int count, int width = 400, int height = 500) {
    for (int i = 0; i < count; ++i)
      records << Record{QStringLiteral("r%1").arg(i), QStringLiteral("Record %1").arg(i)};
    window.resize(width, height);
    auto* column = new QVBoxLayout(&window);
    before = new QLineEdit;
    before->setObjectName(QStringLiteral("before"));
    column->addWidget(before);
    list = new platform::CardList;
    list->setSpacing(6);
    column->addWidget(list, 1);
    after = new QPushButton(QStringLiteral("After"));
    after->setObjectName(QStringLiteral("after"));
    column->addWidget(after);
    show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The margin's cards may come over the next turns on a busy machine.
    QTRY_VERIFY(!list->hasRowsToBuild());
  }

  void show() {
    list->setRows({.count = int(records.size()),
                   .id = [this](int row) { return records.at(row).id; },
                   .key = [this](int row) { return records.at(row).text + suffix.value(records.at(row).id); },
                   .build = [this](int row) { return card(records.at(row)); }});
  }

  QWidget* card(const Record& record) {
    builtInTurn << turn;
    QElapsedTimer spent;
    spent.start();
    while (spent.elapsed() < buildMs) {
    }
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("card"));
    frame->setProperty("recordId", record.id);
    auto* column = new QVBoxLayout(frame);
    auto* text = new QLabel(record.text + suffix.value(record.id));
    text->setObjectName(QStringLiteral("text"));
    text->setWordWrap(true);
    column->addWidget(text);
    if (record.pressable && record.twoControls) {
      auto* other = new QPushButton(QStringLiteral("Other"));
      other->setObjectName(QStringLiteral("other"));
      column->addWidget(other);
    }
    if (record.pressable) {
      auto* button = new QPushButton(QStringLiteral("Act"));
      button->setObjectName(QStringLiteral("act"));
      const QString id = record.id;
      QObject::connect(button, &QPushButton::clicked, button, [this, id] { pressed << id; });
      column->addWidget(button);
    }
    return frame;
  }

  // Hands `records` over as a screen does, through cardRows (their ids made on a worker for a long
  // list).
  void handOver(const QList<Record>& records) {
    list->setRows(platform::cardRows(
        records, [](const Record& record) { return record.id; },
        [](const Record& record) { return record.text; },
        [this](const Record& record) { return card(record); }));
  }

  QString idOf(QWidget* widget) const {
    const int row = list->rowOf(widget);
    return row < 0 ? QString() : records.at(row).id;
  }
  QScrollBar* bar() const { return list->verticalScrollBar(); }
};

// `count` records "m0", "m1", ... reading "Many 0", "Many 1", ...
QList<Record> manyRecords(int count) {
  QList<Record> records;
  for (int i = 0; i < count; ++i)
    records << Record{QStringLiteral("m%1").arg(i), QStringLiteral("Many %1").arg(i)};
  return records;
}

void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(target, Qt::Key(key), modifiers);
}

QWidget* focused() { return QApplication::focusWidget(); }

// Runs the loop until the list has built every card it wants, in view and ahead of it (the idle
// turns build those as their budget allows), the events its last turn posted are taken (as the
// loop does before any input comes), and the cards it let go of are deleted.
bool settled(platform::CardList* list) {
  const bool done = QTest::qWaitFor([list] { return !list->hasRowsToBuild(); });
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return done;
}

// Runs an event loop (not the test's own processing of events, which counts no turns) until `done`
// holds, for a minute at most.
bool runLoopUntil(const std::function<bool()>& done) {
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  poll.start(2);
  QTimer::singleShot(60000, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

// The cards in view, one after the other, cover the view from its top to its bottom (or to the
// end of the list), but for the space between two cards: none of them waits to be built.
bool viewCovered(platform::CardList* list, int spacing = 6) {
  const auto [first, last] = list->rowsInView();
  if (first < 0) return false;
  for (int row = first; row <= last; ++row)
    if (!list->cardAt(row)) return false;
  const int height = list->viewport()->height();
  return list->cardAt(first)->geometry().top() <= spacing &&
         (list->cardAt(last)->geometry().bottom() >= height - 1 - spacing || last == list->count() - 1);
}

// Rows of labels 50 high that each take `buildMs` to build, with a count of the cards each turn of
// the event loop built (once `countTurns` has been called).
struct SlowRows {
  int buildMs = 0;
  int turn = 0;
  QHash<int, int> builtInTurn;

  platform::CardList::Rows rows(int count) {
    return {.count = count,
            .id = [](int row) { return QString::number(row); },
            .key = [](int) { return QString(); },
            .build = [this](int row) -> QWidget* {
              ++builtInTurn[turn];
              QElapsedTimer spent;
              spent.start();
              while (spent.elapsed() < buildMs) {
              }
              // Lower than the list first counts a row: measured, the rows change its height.
              auto* label = new QLabel(QStringLiteral("Row %1").arg(row));
              label->setObjectName(QStringLiteral("row"));
              label->setFixedHeight(50);
              return label;
            }};
  }
  void countTurns(QObject* context) {
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, context,
                     [this] { ++turn; });
  }
  int mostInATurn() const {
    int most = 0;
    for (const int built : std::as_const(builtInTurn)) most = std::max(most, built);
    return most;
  }
};

// A long text on every third record, so that the rows differ in height.
void lengthen(QList<Record>& records) {
  for (qsizetype i = 0; i < records.size(); i += 3)
    records[i].text +=
        QStringLiteral(" and a longer text that wraps over more lines than one in a card of this width");
}

void wheel(platform::CardList* list, int notches) {
  const QPoint at = list->viewport()->rect().center();
  QWheelEvent event(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(list->viewport(), &event);
}

}  // namespace

class TestCardList : public QObject {
  Q_OBJECT

 private slots:
  void init() { QApplication::setActiveWindow(nullptr); }

  // Opening a list of any length builds the cards in view and a margin, no more.
  void opensWithTheCardsInViewOnly_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("100") << 100;
    QTest::newRow("10000") << 10000;
  }
  void opensWithTheCardsInViewOnly() {
    QFETCH(int, count);
    Page page(count);
    QVERIFY(page.list->buildCount() > 3);
    QVERIFY2(page.list->buildCount() < 25, qPrintable(QString::number(page.list->buildCount())));
    QCOMPARE(page.list->findChildren<QFrame*>(QStringLiteral("card")).size(), page.list->cards().size());
  }

  // Scrolling end to end by pages reaches the last record; the cards alive stay few all the way and
  // never overlap.
  void scrollsToTheEndWithFewCardsAlive() {
    Page page(10000);
    for (int i = 0; i < 10000 / 3; ++i)
      page.records[i * 3].text +=
          QStringLiteral(" and a longer text that wraps over more lines than one in a card of this width");
    page.show();
    int steps = 0;
    while (page.bar()->value() < page.bar()->maximum() && steps < 20000) {
      page.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
      // Each step is a turn of its own in the program: the cards it scrolled away are deleted.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ++steps;
      const QList<QWidget*> cards = page.list->cards();
      QVERIFY2(cards.size() < 25, qPrintable(QString::number(cards.size())));
      for (qsizetype i = 1; i < cards.size(); ++i)
        QVERIFY(cards[i]->geometry().top() >= cards[i - 1]->geometry().bottom() + 1 + 6 - 1);
    }
    QTRY_VERIFY(page.list->cardAt(9999));
    QVERIFY(page.list->cardAt(9999)->isVisible());
    // The last card sits whole in the view, at its bottom.
    const QRect last = page.list->cardAt(9999)->geometry();
    QVERIFY(last.bottom() < page.list->viewport()->height());
    QVERIFY(last.top() >= 0);
    // Alive: the cards shown plus a dozen kept for a scroll back.
    QVERIFY(page.list->findChildren<QFrame*>(QStringLiteral("card")).size() < 40);
  }

  // Once the list has settled, the cards of about a page above and below the view are built (in
  // idle turns), and a page step or a turn of the wheel then only moves cards already built, in
  // either direction.
  void aStepMovesCardsBuiltAhead_data() {
    QTest::addColumn<bool>("byWheel");
    QTest::addColumn<bool>("up");
    QTest::newRow("page step down") << false << false;
    QTest::newRow("page step up") << false << true;
    QTest::newRow("wheel down") << true << false;
    QTest::newRow("wheel up") << true << true;
  }
  void aStepMovesCardsBuiltAhead() {
    QFETCH(bool, byWheel);
    QFETCH(bool, up);
    Page page(10000);
    lengthen(page.records);
    page.show();
    page.list->showRow(5000);
    for (int step = 0; step < 10; ++step) {
      QVERIFY(settled(page.list));
      const int height = page.list->viewport()->height();
      int above = 0;
      int below = height;
      for (QWidget* card : page.list->cards()) {
        above = qMin(above, card->geometry().top());
        below = qMax(below, card->geometry().bottom());
      }
      // A page each way, but for the space after the last card (or up to an end of the list).
      QVERIFY2(above <= -height + 6 || page.list->cardAt(0), qPrintable(QString::number(above)));
      QVERIFY2(below >= 2 * height - 1 - 6 || page.list->cardAt(9999), qPrintable(QString::number(below)));
      const int builds = page.list->buildCount();
      const int value = page.bar()->value();
      if (byWheel)
        wheel(page.list, up ? 4 : -4);
      else
        page.bar()->triggerAction(up ? QAbstractSlider::SliderPageStepSub
                                     : QAbstractSlider::SliderPageStepAdd);
      QVERIFY(up ? page.bar()->value() < value : page.bar()->value() > value);
      QCOMPARE(page.list->buildCount(), builds);
      QVERIFY(viewCovered(page.list));
    }
  }

  // The cards built ahead in idle turns, above the view and below it, paint none of the cards in
  // view again (they used to be raised in turn to keep the row order, which paints each one): an
  // idle turn costs one card, whatever the cards built before it.
  void buildingAheadPaintsNothingInView_data() {
    QTest::addColumn<bool>("up");
    QTest::newRow("going down") << false;
    QTest::newRow("going up") << true;
  }
  void buildingAheadPaintsNothingInView() {
    QFETCH(bool, up);
    Page page(1000);
    page.list->showRow(500);
    QVERIFY(settled(page.list));
    page.bar()->triggerAction(up ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
    QVERIFY(page.list->hasRowsToBuild());
    page.after->repaint();  // the step's own paint, done now with everything else pending
    struct PaintCount : QObject {
      int paints = 0;
      bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
      }
    } count;
    const QRect view = page.list->viewport()->rect();
    int inView = 0;
    for (QWidget* card : page.list->cards()) {
      if (!view.contains(card->geometry())) continue;
      ++inView;
      card->installEventFilter(&count);
      for (QWidget* child : card->findChildren<QWidget*>()) child->installEventFilter(&count);
    }
    QVERIFY(inView > 2);
    const int builds = page.list->buildCount();
    QVERIFY(settled(page.list));
    QVERIFY2(page.list->buildCount() - builds >= 3,
             qPrintable(QString::number(page.list->buildCount() - builds)));
    page.after->repaint();  // whatever the builds left to paint is painted now
    QCOMPARE(count.paints, 0);
    // The cards are still among the list's children in row order.
    QList<int> rows;
    for (QObject* child : page.list->viewport()->children())
      if (auto* card = qobject_cast<QWidget*>(child);
          card && page.list->rowOf(card) >= 0 && card->isVisible())
        rows << page.list->rowOf(card);
    QVERIFY(rows.size() > 10);
    QVERIFY2(std::is_sorted(rows.begin(), rows.end()), qPrintable(QString::number(rows.first())));
  }

  // Scrolled end to end by page steps, with the idle turns between them building ahead, the list
  // keeps few cards at any time, builds each card about once on the way, and reaches the last.
  void theCardsBuiltStayFewEndToEnd() {
    Page page(1000);
    lengthen(page.records);
    page.show();
    QVERIFY(settled(page.list));
    const int builds = page.list->buildCount();
    int steps = 0;
    while (page.bar()->value() < page.bar()->maximum() && steps < 2000) {
      page.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
      ++steps;
      QVERIFY(viewCovered(page.list));
      QVERIFY(settled(page.list));
      const qsizetype alive = page.list->findChildren<QFrame*>(QStringLiteral("card")).size();
      QCOMPARE(alive, page.list->cards().size());
      QVERIFY2(alive < 25, qPrintable(QString::number(alive)));
    }
    QVERIFY(page.list->cardAt(999));
    QVERIFY(page.list->buildCount() - builds <= 1000);
  }

  // A card built ahead of the view whose record changes shows the change, measured anew, when it
  // comes into view.
  void aCardBuiltAheadShowsItsRecordChanged() {
    Page page(10000);
    QVERIFY(settled(page.list));
    const int row = page.list->rowsInView().second + 3;
    QWidget* ahead = page.list->cardAt(row);
    QVERIFY(ahead);
    QVERIFY(ahead->geometry().top() >= page.list->viewport()->height());
    const int height = ahead->height();
    const QString id = page.records.at(row).id;
    page.suffix.insert(id, QStringLiteral(" changed, and now long enough to wrap over more lines than one in "
                                          "a card of this width"));
    page.show();
    QVERIFY(settled(page.list));
    page.bar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QWidget* card = page.list->cardAt(row);
    QVERIFY(card);
    QVERIFY(card->geometry().intersects(page.list->viewport()->rect()));
    QCOMPARE(card->findChild<QLabel*>(QStringLiteral("text"))->text(),
             page.records.at(row).text + page.suffix.value(id));
    QVERIFY(card->height() > height);
    QCOMPARE(card->height(), card->heightForWidth(card->width()));
    QWidget* next = page.list->cardAt(row + 1);
    QVERIFY(next);
    QCOMPARE(next->geometry().top(), card->geometry().bottom() + 1 + 6);
  }

  // A card is as high as its content at the list's width, measured again when the width changes.
  void cardsTakeTheirHeightAtTheWidth() {
    Page page(20, 500);
    page.records[2].text = QString(QStringLiteral("word ")).repeated(80);
    page.show();
    QWidget* card = page.list->showRow(2);
    QVERIFY(card);
    const int wide = card->height();
    QCOMPARE(wide, card->heightForWidth(card->width()));
    page.window.resize(250, 500);
    QTRY_VERIFY(page.list->cardAt(2) && page.list->cardAt(2)->width() < 240);
    QTRY_VERIFY(page.list->cardAt(2)->height() > wide);
    QCOMPARE(page.list->cardAt(2)->height(),
             page.list->cardAt(2)->heightForWidth(page.list->cardAt(2)->width()));
  }

  // A change to one record builds its card again and no other.
  void anUpdateRebuildsOnlyItsCard() {
    Page page(10000);
    const QList<QWidget*> before = page.list->cards();
    const int builds = page.list->buildCount();
    page.suffix.insert(QStringLiteral("r2"), QStringLiteral(" (liked)"));
    page.show();
    QCOMPARE(page.list->buildCount(), builds + 1);
    const QList<QWidget*> now = page.list->cards();
    QCOMPARE(now.size(), before.size());
    for (qsizetype i = 0; i < now.size(); ++i) {
      if (i == 2)
        QVERIFY(now[i] != before[i]);
      else
        QCOMPARE(now[i], before[i]);
    }
    QCOMPARE(now[2]->findChild<QLabel*>(QStringLiteral("text"))->text(), QStringLiteral("Record 2 (liked)"));
    // Handing over the same state again builds nothing.
    page.show();
    QCOMPARE(page.list->buildCount(), builds + 1);
  }

  // A turn of the event loop is counted from its first event, across the events it runs, and starts
  // again after the loop waited; outside a running loop there is no turn.
  void aTurnCountsFromItsFirstEvent() {
    QCOMPARE(platform::turnElapsedMs(), 0.0);
    QEventLoop loop;
    const auto busy = [] {
      QElapsedTimer spent;
      spent.start();
      while (spent.elapsed() < 60) {
      }
    };
    // A posted call and a due timer, both waiting when the loop starts: one turn runs them both, and
    // the second sees the time the first took.
    double timer = -1;
    double posted = -1;
    double nextTurn = -1;
    QTimer::singleShot(1, &loop, [&] {
      timer = platform::turnElapsedMs();
      busy();
    });
    QMetaObject::invokeMethod(
        &loop,
        [&] {
          posted = platform::turnElapsedMs();
          busy();
          QTimer::singleShot(20, &loop, [&] {
            nextTurn = platform::turnElapsedMs();
            loop.quit();
          });
        },
        Qt::QueuedConnection);
    QElapsedTimer due;
    due.start();
    while (due.elapsed() < 5) {
    }
    loop.exec();
    QVERIFY2(std::max(timer, posted) >= 60, qPrintable(QStringLiteral("%1 %2").arg(timer).arg(posted)));
    QVERIFY2(nextTurn >= 0 && nextTurn < 60, qPrintable(QString::number(nextTurn)));
  }

  // An update of a long list that changes every card in view, each slow to build, builds them
  // again over several turns (the cards not built yet keep what they showed) and ends with every
  // card up to date. A short list's update shows whole in the turn of setRows.
  void anUpdateOfSlowCardsSpreadsOverTurns() {
    Page page(10);
    const auto handOver = [&page](const QList<Record>& records) { page.handOver(records); };
    QList<Record> many = manyRecords(3000);
    handOver(many);
    QTRY_COMPARE(page.list->count(), 3000);
    QVERIFY(settled(page.list));
    const auto [first, last] = page.list->rowsInView();
    QVERIFY(last - first + 1 >= 6);
    for (Record& record : many) record.text += QStringLiteral(" (read)");
    page.buildMs = 2;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, page.list,
                     [&page] { ++page.turn; });
    page.builtInTurn.clear();
    handOver(many);
    QVERIFY(settled(page.list));
    QVERIFY(page.builtInTurn.size() >= last - first + 1);
    QVERIFY2(page.builtInTurn.first() != page.builtInTurn.at(last - first),
             "the cards in view were all built again in one turn");
    QCOMPARE(page.list->rowsInView(), std::make_pair(first, last));
    for (int row = first; row <= last; ++row) {
      QWidget* card = page.list->cardAt(row);
      QVERIFY(card);
      QCOMPARE(card->findChild<QLabel*>(QStringLiteral("text"))->text(), many.at(row).text);
    }
  }

  // Scrolled to where no card is built yet, a list whose cards each cost most of a turn's budget
  // builds them one a turn, whether it scrolls itself or a page scrolls it (which sets the list's
  // height to its rows' as it measures them), and ends with the view covered.
  void slowCardsScrolledIntoViewComeOneATurn_data() {
    QTest::addColumn<bool>("inPage");
    QTest::newRow("scrolls itself") << false;
    QTest::newRow("in a page") << true;
  }
  void slowCardsScrolledIntoViewComeOneATurn() {
    QFETCH(bool, inPage);
    QWidget window;
    window.resize(400, 500);
    auto* outer = new QVBoxLayout(&window);
    auto* list = new platform::CardList;
    list->setSpacing(6);
    QScrollArea* page = nullptr;
    if (inPage) {
      page = new QScrollArea;
      page->setWidgetResizable(true);
      auto* content = new QWidget;
      auto* column = new QVBoxLayout(content);
      list->setScrollsWithPage(true);
      column->addWidget(list);
      column->addStretch(1);
      page->setWidget(content);
      outer->addWidget(page);
    } else {
      outer->addWidget(list);
    }
    SlowRows slow;
    list->setRows(slow.rows(2000));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(settled(list));
    QScrollBar* bar = inPage ? page->verticalScrollBar() : list->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 1000 * 50);
    slow.buildMs = 4;
    slow.builtInTurn.clear();
    slow.countTurns(list);
    // In a running loop, as in the program: a turn's budget is shared by all that runs in it.
    QTimer::singleShot(0, list, [bar] { bar->setValue(bar->maximum() / 2); });
    QVERIFY(runLoopUntil([list] { return list->rowsInView().first > 900 && !list->hasRowsToBuild(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int most = slow.mostInATurn();
    QVERIFY2(most == 1, qPrintable(QStringLiteral("%1 slow cards built in one turn").arg(most)));
    const auto [first, last] = list->rowsInView();
    QVERIFY(first > 900 && last >= first);
    for (int row = first; row <= last; ++row) QVERIFY(list->cardAt(row));
  }

  // A list shown once its rows are there (a page that shows it when they come) shows whole what is
  // in view in that turn when it is short, as its callers may expect; a long one, whose rows come a
  // few turns after they are handed over, builds its slow cards one a turn then too, and ends with
  // the view covered.
  void aLongListShownBuildsWithinTheTurn_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("oneATurn");
    QTest::newRow("short") << 40 << false;
    QTest::newRow("long") << 3000 << true;
  }
  void aLongListShownBuildsWithinTheTurn() {
    QFETCH(int, count);
    QFETCH(bool, oneATurn);
    QWidget window;
    window.resize(400, 500);
    auto* outer = new QVBoxLayout(&window);
    auto* list = new platform::CardList;
    list->setSpacing(6);
    outer->addWidget(list);
    list->hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SlowRows slow;
    slow.buildMs = 4;
    list->setRows(slow.rows(count));
    slow.countTurns(list);
    QTimer::singleShot(0, list, [list] { list->show(); });
    QVERIFY(runLoopUntil([list] { return list->isVisible() && !list->hasRowsToBuild(); }));
    QVERIFY(viewCovered(list));
    const auto [first, last] = list->rowsInView();
    QVERIFY(last - first + 1 >= 6);
    const int most = slow.mostInATurn();
    if (oneATurn)
      QVERIFY2(most == 1, qPrintable(QStringLiteral("%1 slow cards built in one turn").arg(most)));
    else
      QVERIFY2(most >= last - first + 1, qPrintable(QStringLiteral("at most %1 cards a turn").arg(most)));
  }

  // A long list of records makes their ids off the UI thread and takes them keeping its place;
  // rows handed over meanwhile win over them.
  void aLongListTakesItsRowsOnceTheirIdsAreMade() {
    Page page(10);
    const auto handOver = [&page](const QList<Record>& records) { page.handOver(records); };
    QList<Record> many = manyRecords(10000);
    handOver(many);
    QTRY_COMPARE(page.list->count(), 10000);
    QTRY_VERIFY(!page.list->hasRowsToBuild());
    page.list->showRow(5000);
    QTRY_VERIFY(!page.list->hasRowsToBuild());
    QWidget* held = page.list->cardAt(5000);
    QVERIFY(held);
    const int y = held->y();
    // Records above the view go: the cards in view stay where they are.
    QList<Record> fewer = many;
    fewer.remove(4990, 5);
    handOver(fewer);
    QTRY_COMPARE(page.list->count(), 9995);
    QCOMPARE(page.list->rowOfRecord(QStringLiteral("m5000")), 4995);
    QCOMPARE(page.list->cardAt(4995), held);
    QCOMPARE(held->y(), y);
    // A short list handed over while the ids of a long one are being made is taken at once, and
    // the long one, made after all, is dropped.
    handOver(many);
    handOver(many.mid(0, 3));
    QCOMPARE(page.list->count(), 3);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(page.list->count(), 3);
    QCOMPARE(page.list->recordAt(2), QStringLiteral("m2"));
    QTRY_VERIFY(!page.list->hasRowsToBuild());
  }

  // A search keeps the cards of the records it keeps, and a list at its top stays at its top; the
  // button of a card found acts on its own record.
  void aFilterKeepsTheCardsOfTheRecordsLeft() {
    Page page(10000);
    QWidget* third = page.list->cardAt(3);
    const QList<Record> all = page.records;
    QList<Record> kept;
    for (const Record& record : all)
      if (record.id == QLatin1String("r3") || record.id == QLatin1String("r9998")) kept << record;
    page.records = kept;
    page.show();
    QCOMPARE(page.list->count(), 2);
    QCOMPARE(page.list->cardAt(0), third);
    QCOMPARE(page.bar()->value(), 0);
    QWidget* found = page.list->cardAt(1);
    QVERIFY(found);
    QTest::mouseClick(found->findChild<QPushButton*>(QStringLiteral("act")), Qt::LeftButton);
    QCOMPARE(page.pressed, QStringList{QStringLiteral("r9998")});
  }

  // Records added at the end (another page of results) keep the view where it was.
  void recordsAddedKeepTheView() {
    Page page(200);
    page.list->showRow(120);
    const int value = page.bar()->value();
    QVERIFY(value > 0);
    QWidget* shown = page.list->cardAt(120);
    const int y = shown->y();
    // Handed over while its rows' places are to be worked out again (the spacing set anew).
    page.list->setSpacing(6);
    for (int i = 200; i < 250; ++i)
      page.records << Record{QStringLiteral("r%1").arg(i), QStringLiteral("Record %1").arg(i)};
    page.show();
    QCOMPARE(page.list->cardAt(120), shown);
    QCOMPARE(shown->y(), y);
  }

  // Two records with one id are two rows.
  void recordsOfOneIdAreTwoRows() {
    Page page(0);
    page.records = {{QStringLiteral("same"), QStringLiteral("First")},
                    {QStringLiteral("same"), QStringLiteral("Second")}};
    page.show();
    QCOMPARE(page.list->cards().size(), 2);
    QCOMPARE(page.list->cardAt(1)->findChild<QLabel*>(QStringLiteral("text"))->text(),
             QStringLiteral("Second"));
  }

  // Tab goes from the field before the list through the cards' buttons in row order, building and
  // scrolling as it goes, and on to the button after the list; Shift+Tab comes back.
  void tabGoesThroughTheCardsInOrder() {
    Page page(30);
    page.before->setFocus();
    QTRY_VERIFY(page.before->hasFocus());
    for (int row = 0; row < 30; ++row) {
      press(focused(), Qt::Key_Tab);
      QCOMPARE(focused()->objectName(), QStringLiteral("act"));
      QCOMPARE(page.idOf(focused()), QStringLiteral("r%1").arg(row));
      const QRect inView(focused()->mapTo(page.list->viewport(), QPoint()), focused()->size());
      QVERIFY(page.list->viewport()->rect().contains(inView));
    }
    press(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), page.after);
    press(focused(), Qt::Key_Backtab);
    QCOMPARE(page.idOf(focused()), QStringLiteral("r29"));
    press(focused(), Qt::Key_Space);
    QCOMPARE(page.pressed, QStringList{QStringLiteral("r29")});
  }

  // Scrolled down, Tab into the list lands on the first card in view, not on one above it.
  void tabEntersAtTheFirstCardInView() {
    Page page(300);
    page.list->showRow(150);
    page.before->setFocus();
    QTRY_VERIFY(page.before->hasFocus());
    const int first = page.list->rowsInView().first;
    press(focused(), Qt::Key_Tab);
    QCOMPARE(page.list->rowOf(focused()), first);
  }

  // Cards without a control take the focus themselves; Down and Up move from card to card.
  void arrowsMoveBetweenCards() {
    Page page(0);
    for (int i = 0; i < 50; ++i)
      page.records << Record{QStringLiteral("n%1").arg(i), QStringLiteral("Note %1").arg(i), false};
    page.show();
    page.before->setFocus();
    press(focused(), Qt::Key_Tab);
    QCOMPARE(page.list->rowOf(focused()), 0);
    QCOMPARE(focused()->objectName(), QStringLiteral("card"));
    for (int row = 1; row < 50; ++row) {
      press(focused(), Qt::Key_Down);
      QCOMPARE(page.list->rowOf(focused()), row);
    }
    press(focused(), Qt::Key_Up);
    QCOMPARE(page.list->rowOf(focused()), 48);
    press(focused(), Qt::Key_Home);
    QCOMPARE(page.list->rowOf(focused()), 0);
    QCOMPARE(page.bar()->value(), 0);
  }

  // A card rebuilt while one of its controls has the focus gives the focus to the same control of
  // the new card.
  void theFocusStaysThroughARebuild() {
    Page page(10);
    page.list->cardAt(1)->findChild<QPushButton*>(QStringLiteral("act"))->setFocus();
    QTRY_COMPARE(page.idOf(focused()), QStringLiteral("r1"));
    page.suffix.insert(QStringLiteral("r1"), QStringLiteral(" changed"));
    page.show();
    QCOMPARE(page.idOf(focused()), QStringLiteral("r1"));
    QCOMPARE(focused()->objectName(), QStringLiteral("act"));
    QCOMPARE(page.list->cardAt(1)->findChild<QLabel*>(QStringLiteral("text"))->text(),
             QStringLiteral("Record 1 changed"));
  }

  // A deletion keeps the cards around it where they are on screen: the first card left of those in
  // view keeps its place, whether the record went from the top of the view or its middle, and
  // whether the list was emptied meanwhile (a reload that shows nothing until its reply).
  void aDeletionKeepsThePlace_data() {
    QTest::addColumn<int>("shownRow");  // scrolled to show this row
    QTest::addColumn<int>("deleted");   // rows after the first in view
    QTest::addColumn<bool>("emptiedMeanwhile");
    QTest::newRow("the first in view, in the middle") << 500 << 0 << false;
    QTest::newRow("further down the view, in the middle") << 500 << 2 << false;
    QTest::newRow("near the end") << 985 << 1 << false;
    QTest::newRow("after a reload that emptied the list") << 500 << 2 << true;
    QTest::newRow("the first in view, after an emptying reload") << 500 << 0 << true;
  }
  void aDeletionKeepsThePlace() {
    QFETCH(int, shownRow);
    QFETCH(int, deleted);
    QFETCH(bool, emptiedMeanwhile);
    Page page(1000);
    page.list->showRow(shownRow);
    QTRY_VERIFY(!page.list->hasRowsToBuild());
    const int first = page.list->rowsInView().first;
    // Where each card in view was, by record.
    QHash<QString, int> placeOf;
    for (int row = first - 1; row <= page.list->rowsInView().second; ++row)
      placeOf.insert(page.records.at(row).id, page.list->cardAt(row)->y());
    const QString gone = page.records.at(first + deleted).id;
    page.records.removeAt(first + deleted);
    if (emptiedMeanwhile) {
      const QList<Record> all = page.records;
      page.records.clear();
      page.show();
      page.records = all;
    }
    page.show();
    QTRY_VERIFY(!page.list->hasRowsToBuild());
    // The cards above the one deleted (the one above the view among them) are where they were;
    // the one after it closes the gap.
    for (int row = first - 1; row < first + deleted; ++row) {
      QVERIFY(page.list->cardAt(row));
      QCOMPARE(page.list->cardAt(row)->y(), placeOf.value(page.records.at(row).id));
    }
    QWidget* after = page.list->cardAt(first + deleted);
    QVERIFY(after);
    QVERIFY(page.idOf(after) != gone);
    QCOMPARE(after->y(), page.list->cardAt(first + deleted - 1)->geometry().bottom() + 1 + 6);
  }

  // A search or a filter shows its results from the top, wherever the list was scrolled; clearing
  // it does too.
  void aSearchStartsAtTheTop() {
    Page page(2000);
    page.list->showRow(1000);
    QVERIFY(page.bar()->value() > 0);
    const QList<Record> all = page.records;
    QList<Record> found;
    for (int i = 0; i < all.size(); i += 10) found << all.at(i);  // matches all the way down
    page.records = found;
    auto rows = [&page](const QString& selection) {
      platform::CardList::Rows rows{.count = int(page.records.size()),
                                    .id = [&page](int row) { return page.records.at(row).id; },
                                    .key = [&page](int row) { return page.records.at(row).text; },
                                    .build = [&page](int row) { return page.card(page.records.at(row)); }};
      rows.selection = selection;
      return rows;
    };
    page.list->setRows(rows(QStringLiteral("Sami")));
    QTRY_VERIFY(!page.list->hasRowsToBuild());
    QCOMPARE(page.bar()->value(), 0);
    QCOMPARE(page.list->rowsInView().first, 0);
    // Within the same search, a deletion keeps the place again.
    page.list->showRow(100);
    const int value = page.bar()->value();
    const QString top = page.records.at(page.list->rowsInView().first).id;
    page.records.removeLast();
    page.list->setRows(rows(QStringLiteral("Sami")));
    QCOMPARE(page.bar()->value(), value);
    QCOMPARE(page.idOf(page.list->cardAt(page.list->rowsInView().first)), top);
    page.records = all;
    page.list->setRows(rows(QString()));
    QTRY_VERIFY(!page.list->hasRowsToBuild());
    QCOMPARE(page.bar()->value(), 0);
  }

  // A card built again while one of its controls has the focus stays where it is on screen: the
  // focus goes to the same control of the new card and never passes through the card after it,
  // which would scroll the view to show that one.
  void aRebuiltCardStaysInPlace() {
    const QString control = QStringLiteral("act");
    Page page(100);
    page.list->showRow(40);
    // The last card whole in view, its successor cut by the view's bottom.
    page.bar()->setValue(page.bar()->value() - 20);
    QTRY_VERIFY(!page.list->hasRowsToBuild());
    const int last = page.list->rowsInView().second;
    const int row = last - 1;
    QWidget* card = page.list->cardAt(row);
    card->findChild<QPushButton*>(control)->setFocus();
    QTRY_COMPARE(page.idOf(focused()), page.records.at(row).id);
    const int value = page.bar()->value();
    const int y = card->y();
    page.suffix.insert(page.records.at(row).id, QStringLiteral(" rejected"));
    page.show();
    QTRY_VERIFY(!page.list->hasRowsToBuild());
    QCOMPARE(page.bar()->value(), value);
    QVERIFY(page.list->cardAt(row) != card);
    QCOMPARE(page.list->cardAt(row)->y(), y);
    QCOMPARE(page.idOf(focused()), page.records.at(row).id);
    QCOMPARE(focused()->objectName(), control);
  }

  // A control the card lost in its new build (a button become a spinner) gets the focus back when
  // a later build has it again; meanwhile the card holds it.
  void theFocusComesBackToAControlThatReturns() {
    Page page(10);
    page.records[3].twoControls = true;
    page.suffix.insert(QStringLiteral("r3"), QStringLiteral(" ready"));
    page.show();
    page.list->cardAt(3)->findChild<QPushButton*>(QStringLiteral("act"))->setFocus();
    QTRY_COMPARE(page.idOf(focused()), QStringLiteral("r3"));
    page.records[3].pressable = false;
    page.suffix.insert(QStringLiteral("r3"), QStringLiteral(" busy"));
    page.show();
    QCOMPARE(focused(), page.list->cardAt(3));
    page.records[3].pressable = true;
    page.suffix.insert(QStringLiteral("r3"), QStringLiteral(" done"));
    page.show();
    QCOMPARE(page.idOf(focused()), QStringLiteral("r3"));
    QCOMPARE(focused()->objectName(), QStringLiteral("act"));
  }

  // The focus in a card whose record goes moves to the same control of the card that takes its
  // row.
  void theFocusOfADeletedCardGoesToTheNext() {
    Page page(30);
    page.list->cardAt(4)->findChild<QPushButton*>(QStringLiteral("act"))->setFocus();
    QTRY_COMPARE(page.idOf(focused()), QStringLiteral("r4"));
    const int value = page.bar()->value();
    page.records.removeAt(4);
    page.show();
    QCOMPARE(page.idOf(focused()), QStringLiteral("r5"));
    QCOMPARE(focused()->objectName(), QStringLiteral("act"));
    QCOMPARE(page.bar()->value(), value);
  }

  // A dialog opened from a card's control gives the focus back to the same control of the same
  // record when the card was built again meanwhile (the action changed its record), when the list
  // was hidden for a reload meanwhile, or when the dialog opened while the list was hidden.
  void aDialogGivesTheFocusBackToTheRebuiltCard_data() {
    QTest::addColumn<bool>("hiddenBeforeTheDialog");
    QTest::addColumn<bool>("reloadedUnderTheDialog");
    QTest::newRow("card built again under the dialog") << false << false;
    QTest::newRow("list reloaded under the dialog") << false << true;
    QTest::newRow("dialog opened during the reload") << true << false;
  }
  void aDialogGivesTheFocusBackToTheRebuiltCard() {
    QFETCH(bool, hiddenBeforeTheDialog);
    QFETCH(bool, reloadedUnderTheDialog);
    Page page(300);
    page.list->showRow(150);
    QTRY_VERIFY(!page.list->hasRowsToBuild());
    const int row = page.list->rowsInView().first + 1;
    const QString id = page.records.at(row).id;
    page.list->cardAt(row)->findChild<QPushButton*>(QStringLiteral("act"))->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(page.idOf(focused()), id);
    const QList<Record> all = page.records;
    // A reload: the list hidden and emptied until the reply, then shown with the records changed.
    const auto startReload = [&page] {
      page.list->hide();
      page.records.clear();
      page.show();
    };
    const auto endReload = [&page, &all, &id] {
      page.records = all;
      page.suffix.insert(id, QStringLiteral(" (role changed)"));
      page.list->show();
      page.show();
    };
    if (hiddenBeforeTheDialog) startReload();
    auto* content = new QPushButton(QStringLiteral("OK"));
    content->setObjectName(QStringLiteral("dialogOk"));
    auto* layer = new platform::DialogLayer(content, {}, &page.window);
    layer->setGeometry(page.window.rect());
    layer->show();
    QTRY_COMPARE(focused(), content);
    if (hiddenBeforeTheDialog) {
      endReload();
    } else if (reloadedUnderTheDialog) {
      startReload();
      endReload();
    } else {
      page.suffix.insert(id, QStringLiteral(" (role changed)"));
      page.show();
    }
    QTRY_VERIFY(!page.list->hasRowsToBuild());
    layer->hide();
    layer->deleteLater();
    QTRY_VERIFY(focused());
    QCOMPARE(page.idOf(focused()), id);
    QCOMPARE(focused()->objectName(), QStringLiteral("act"));
    QCOMPARE(
        page.list->cardAt(page.list->rowOf(focused()))->findChild<QLabel*>(QStringLiteral("text"))->text(),
        all.at(row).text + QStringLiteral(" (role changed)"));
  }

  // Hidden while it reloads, the list takes its focus back when it shows again, rather than letting
  // it go on to the controls around it.
  void theFocusWaitsForAListHiddenForAReload() {
    Page page(50);
    page.list->cardAt(2)->findChild<QPushButton*>(QStringLiteral("act"))->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(page.idOf(focused()), QStringLiteral("r2"));
    page.list->hide();
    QVERIFY(focused() != page.before && focused() != page.after);
    page.list->show();
    QTRY_COMPARE(page.idOf(focused()), QStringLiteral("r2"));
  }

  // The footer's control pressed gives way to a spinner, and comes back: the focus waits on the
  // list, then goes back to it (or, when no footer comes back, to the first card that came).
  void theFocusStaysWithLoadMore_data() {
    QTest::addColumn<bool>("footerComesBack");
    QTest::newRow("another page to load") << true;
    QTest::newRow("the last page") << false;
  }
  void theFocusStaysWithLoadMore() {
    QFETCH(bool, footerComesBack);
    Page page(5);
    auto* more = new QPushButton(QStringLiteral("Load More"));
    more->setObjectName(QStringLiteral("more"));
    page.list->setFooter(more);
    QTRY_VERIFY(more->isVisible());
    more->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(focused(), more);
    page.list->setFooter(new QLabel(QStringLiteral("Loading")));
    QVERIFY(focused() != page.before && focused() != page.after);
    for (int i = 5; i < 10; ++i)
      page.records << Record{QStringLiteral("r%1").arg(i), QStringLiteral("Record %1").arg(i)};
    page.show();
    QWidget* again = nullptr;
    if (footerComesBack) {
      again = new QPushButton(QStringLiteral("Load More"));
      again->setObjectName(QStringLiteral("more"));
    }
    page.list->setFooter(again);
    QTRY_VERIFY(focused());
    if (footerComesBack) {
      QCOMPARE(focused(), again);
    } else {
      QCOMPARE(page.idOf(focused()), QStringLiteral("r5"));
    }
  }

  // The footer comes after the last card, in place and in the Tab order.
  void theFooterFollowsTheLastCard() {
    Page page(5);
    auto* more = new QPushButton(QStringLiteral("Load More"));
    more->setObjectName(QStringLiteral("more"));
    page.list->setFooter(more);
    QTRY_VERIFY(more->isVisible());
    QVERIFY(more->geometry().top() > page.list->cardAt(4)->geometry().bottom());
    page.list->cardAt(4)->findChild<QPushButton*>(QStringLiteral("act"))->setFocus();
    press(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), more);
    press(focused(), Qt::Key_Tab);
    QCOMPARE(focused(), page.after);
    press(focused(), Qt::Key_Backtab);
    QCOMPARE(focused(), more);
    press(focused(), Qt::Key_Backtab);
    QCOMPARE(page.idOf(focused()), QStringLiteral("r4"));
  }

  // The wheel scrolls, building the cards that come into view.
  void theWheelScrolls() {
    Page page(1000);
    const QPoint at = page.list->viewport()->rect().center();
    for (int i = 0; i < 40; ++i) {
      QWheelEvent wheel(at, page.list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(page.list->viewport(), &wheel);
    }
    QVERIFY(page.bar()->value() > 0);
    const auto [first, last] = page.list->rowsInView();
    QVERIFY(first > 10);
    QVERIFY(last >= first);
    QVERIFY(page.list->cards().size() < 25);
  }

  // Shown as part of a page that scrolls, the list is as high as its rows and builds those in sight
  // of the page, wherever the page is scrolled.
  void aListInAPageBuildsWhatThePageShows() {
    QWidget window;
    window.resize(400, 500);
    auto* outer = new QVBoxLayout(&window);
    auto* page = new QScrollArea;
    page->setWidgetResizable(true);
    outer->addWidget(page);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* form = new QLabel(QStringLiteral("A form above the list"));
    form->setFixedHeight(400);
    column->addWidget(form);
    auto* list = new platform::CardList;
    list->setScrollsWithPage(true);
    column->addWidget(list);
    column->addStretch(1);
    page->setWidget(content);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    list->setRows({.count = 2000,
                   .id = [](int row) { return QString::number(row); },
                   .key = [](int) { return QString(); },
                   .build = [](int row) -> QWidget* {
                     auto* label = new QLabel(QStringLiteral("Row %1").arg(row));
                     label->setObjectName(QStringLiteral("row"));
                     label->setFixedHeight(40);
                     return label;
                   }});
    // In sight: what is left of the page below the form.
    QTRY_VERIFY(list->height() > 2000 * 40);
    QVERIFY(list->buildCount() < 20);
    QVERIFY(list->cardAt(0));
    QScrollBar* bar = page->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 2000 * 40);
    bar->setValue(bar->maximum());
    QTRY_VERIFY(list->cardAt(1999));
    QVERIFY(list->cards().size() < 30);
    const QPoint inPage = list->cardAt(1999)->mapTo(page->viewport(), QPoint(0, 0));
    QVERIFY(inPage.y() >= 0 && inPage.y() + 40 <= page->viewport()->height());
    // The list scrolls the page to show a row.
    QWidget* middle = list->showRow(1000);
    QVERIFY(middle);
    const QPoint shown = middle->mapTo(page->viewport(), QPoint(0, 0));
    QVERIFY(shown.y() >= 0 && shown.y() + 40 <= page->viewport()->height());
  }
};

QTEST_MAIN(TestCardList)
#include "tst_card_list.moc"
