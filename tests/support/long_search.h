#pragma once

// The search of a screen whose list is long enough to be searched on a worker, driven as the user
// types: what the screen shows after each keystroke and once the searches have ended, one after
// another, overtaken by the empty query or by a reload.
#include "filter_hold.h"
#include "settle.h"

#include <QStringList>
#include <QTest>

#include <functional>

namespace testing_support {

// Records enough to be searched on a worker (the list's threshold is 2,000).
inline constexpr int kLongSearchRows = 3000;

// "<stem> 1" to "<stem> <count>": the names of a long list's records, in its order.
inline QStringList numberedNames(const QString& stem, int count) {
  QStringList names;
  for (int i = 1; i <= count; ++i) names << stem + QLatin1Char(' ') + QString::number(i);
  return names;
}

// The screens' rule, said again here: the names that hold `query` whatever the letter case, in
// their order; all of them for an empty query.
inline QStringList namesHolding(const QStringList& names, const QString& query) {
  QStringList kept;
  for (const QString& name : names)
    if (name.contains(query, Qt::CaseInsensitive)) kept << name;
  return kept;
}

// The cases of a long list's search, over names numberedNames("Record", kLongSearchRows): a search
// shown to its end first (or none), then the queries typed one after the other while the searches
// are held, and whether a reload lands before the held ones end.
inline void addLongSearches() {
  QTest::addColumn<QString>("shownFirst");
  QTest::addColumn<QStringList>("typed");
  QTest::addColumn<bool>("reload");
  QTest::newRow("a query") << QString() << QStringList{"record 12"} << false;
  QTest::newRow("two quick queries") << QString() << QStringList{"record 1", "record 12"} << false;
  QTest::newRow("the empty query after one") << "record 2" << QStringList{"record 12", ""} << false;
  QTest::newRow("a reload meanwhile") << QString() << QStringList{"record 12"} << true;
}

// What a test drives of its screen.
struct SearchedScreen {
  std::function<void(const QString&)> type;  // puts the text in the search field, as typing does
  std::function<QStringList()> shown;        // the names of the records the controller shows
  std::function<int()> listed;               // the rows the screen's list holds
  std::function<void()> reload;              // starts the screen's reload
};

// Runs the case of addLongSearches() on `screen`, which holds the records named `names`; a reload
// brings those named `reloaded`. The screen shows what its reload brings, whatever the search says.
inline void checkLongSearch(const SearchedScreen& screen, const QStringList& names,
                            const QStringList& reloaded) {
  QFETCH(QString, shownFirst);
  QFETCH(QStringList, typed);
  QFETCH(bool, reload);
  QTRY_COMPARE(screen.listed(), int(names.size()));
  FilterHold hold;
  if (!shownFirst.isEmpty()) {
    screen.type(shownFirst);
    hold.run();
    QTRY_COMPARE(screen.shown(), namesHolding(names, shownFirst));
  }
  QStringList now = screen.shown();
  int searches = 0;
  for (const QString& query : typed) {
    screen.type(query);
    // A keystroke goes through none of the records on the UI thread: the list stays as it was until
    // the worker's result comes, but for the empty query, which shows every record at once.
    if (query.isEmpty())
      now = names;
    else
      ++searches;
    QCOMPARE(screen.shown(), now);
    QCOMPARE(hold.held(), searches);
  }
  QStringList expected = namesHolding(names, typed.last());
  if (reload) {
    screen.reload();
    QTRY_COMPARE(screen.shown(), reloaded);
    expected = reloaded;
  }
  hold.run();
  // What the held searches found has reached the screen, or been dropped, by then.
  QVERIFY(runPosted());
  QCOMPARE(screen.shown(), expected);
  QTRY_COMPARE(screen.listed(), int(expected.size()));
}

}  // namespace testing_support
