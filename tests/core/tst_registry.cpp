/*
 * Checks that the registry keeps one object per type and lets go of it in the right order. The
 * test types record constructions in g_built and lifecycle calls in g_events, which the tests
 * compare. A put builds and initialises the object before returning, while onReady follows only
 * once the event loop runs. Releasing a scope unregisters and closes its objects at once but
 * deletes them later.
 */
#include "platform/state/controller.h"
#include "platform/state/registry.h"

#include <QPointer>
#include <QTest>

using platform::Registry;

namespace {
int g_built = 0;
QStringList g_events;

class Counter : public platform::Controller {
  Q_OBJECT
 public:
  explicit Counter(QString name = "counter") : m_name(std::move(name)) { ++g_built; }
  void onInit() override { g_events << m_name + ":init"; }
  void onReady() override { g_events << m_name + ":ready"; }
  void onClose() override { g_events << m_name + ":close"; }

 private:
  QString m_name;
};

class Other : public platform::Controller {
  Q_OBJECT
 public:
  void onClose() override { g_events << "other:close"; }
};

// Not a Controller, so it has no lifecycle calls; the registry must accept plain QObjects too.
class Service : public QObject {
  Q_OBJECT
};
}  // namespace

class TestRegistry : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test calls this before each test function, so counts and events do not carry over.
  void init() {
    g_built = 0;
    g_events.clear();
  }
  void secondRegistrationReturnsTheFirst();
  void adoptKeepsTheRegisteredInstance();
  void scopesAreReleasedNewestFirst();
};

void TestRegistry::secondRegistrationReturnsTheFirst() {
  Registry registry;
  QVERIFY(!registry.find<Counter>());
  Counter* first = registry.put<Counter>([] { return new Counter; });
  // This factory must not run: g_built stays 1 and no "second:init" is logged.
  Counter* second = registry.put<Counter>([] { return std::make_unique<Counter>("second"); });
  QCOMPARE(second, first);
  QCOMPARE(g_built, 1);
  QCOMPARE(registry.find<Counter>(), first);
  QCOMPARE(g_events, QStringList{"counter:init"});
  QTRY_COMPARE(g_events, (QStringList{"counter:init", "counter:ready"}));
}

void TestRegistry::adoptKeepsTheRegisteredInstance() {
  Registry registry;
  auto* service = new Service;
  QCOMPARE(registry.adopt<Service>(service), service);
  Service other;
  // The refused object stays with the caller; it lives on the stack, so the registry must not
  // delete it.
  QCOMPARE(registry.adopt<Service>(&other), service);
  QCOMPARE(registry.count(), 1);
}

void TestRegistry::scopesAreReleasedNewestFirst() {
  Registry registry;
  registry.put<Service>([] { return new Service; });
  QPointer<Counter> counter;
  {
    // While the guard lives, new registrations belong to scope 7; Service was put before it and
    // does not.
    Registry::ScopeGuard building(registry, 7);
    counter = registry.put<Counter>([] { return new Counter; });
    registry.put<Other>([] { return new Other; });
  }
  registry.releaseScope(7);
  QVERIFY(!registry.find<Counter>());
  QVERIFY(!registry.find<Other>());
  QVERIFY(registry.find<Service>());  // registered outside any page: kept for the run
  QVERIFY(g_events.indexOf("other:close") < g_events.indexOf("counter:close"));
  // Unregistered at once, deleted on a later turn.
  QVERIFY(counter);
  // The QPointer turns null when the object is destroyed, which needs the event loop that
  // QTRY_VERIFY runs.
  QTRY_VERIFY(!counter);
  // A fresh registration builds a fresh instance.
  registry.put<Counter>([] { return new Counter; });
  QCOMPARE(g_built, 2);
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
