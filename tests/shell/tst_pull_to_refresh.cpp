// Pulling a page to refresh it in the desktop's ways (a drag with the mouse, the wheel or a touchpad
// on a page that scrolls, F5), and none of them while a dialog or an open list lies over the page.
#include "app_fixture.h"
#include "app_probe.h"
#include "fake_backend.h"
#include "fake_time_server.h"

#include "control/homepage/homepagecon.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"

#include "platform/state/dialog_layer.h"
#include "platform/state/router.h"
#include "platform/widgets/bottom_bar.h"
#include "platform/widgets/card_list.h"
#include "platform/widgets/overlay_barrier.h"
#include "platform/widgets/pull_to_refresh.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace testing_support;

namespace {
const char* kProfile = "/API2/users/profile.php";

QCoro::Task<> nothingToDo() { co_return; }

// A window holding a page to pull: a button at its top over content of the given height.
struct Page {
  QWidget window;
  platform::PullToRefresh* pull;
  QPushButton* button;

  explicit Page(int contentHeight) {
    window.resize(400, 300);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    pull = new platform::PullToRefresh([] { return nothingToDo(); });
    column->addWidget(pull);
    auto* content = new QWidget;
    content->setMinimumHeight(contentHeight);
    auto* inside = new QVBoxLayout(content);
    button = new QPushButton(QStringLiteral("A tile"));
    inside->addWidget(button);
    inside->addStretch();
    pull->setContent(content);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
  }
  QScrollBar* bar() const { return pull->scrollArea()->verticalScrollBar(); }
  QWidget* viewport() const { return pull->scrollArea()->viewport(); }
};

void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Presses on `target`, moves down by `dy` in steps as a hand does, and lets go.
void drag(QWidget* target, QPoint from, int dy) {
  sendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
  for (int moved = 10; moved < dy; moved += 10)
    sendMouse(target, QEvent::MouseMove, from + QPoint(0, moved), Qt::LeftButton);
  sendMouse(target, QEvent::MouseMove, from + QPoint(0, dy), Qt::LeftButton);
  sendMouse(target, QEvent::MouseButtonRelease, from + QPoint(0, dy), Qt::NoButton);
}

// One wheel notch (120) up per count, or touchpad pixels with a phase.
void wheel(QWidget* viewport, int notches, Qt::ScrollPhase phase = Qt::NoScrollPhase, int pixels = 0) {
  const QPoint at = viewport->rect().center();
  for (int i = 0; i < qAbs(notches); ++i) {
    const QPoint angle(0, notches > 0 ? 120 : -120);
    const QPoint pixel(0, notches > 0 ? pixels : -pixels);
    QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), pixel, angle, Qt::NoButton,
                      Qt::NoModifier, phase, false);
    QApplication::sendEvent(viewport, &event);
  }
}

void touchpadPhase(QWidget* viewport, Qt::ScrollPhase phase) {
  const QPoint at = viewport->rect().center();
  QWheelEvent event(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(), QPoint(), Qt::NoButton,
                    Qt::NoModifier, phase, false);
  QApplication::sendEvent(viewport, &event);
}
}  // namespace

class TestPullToRefresh : public QObject {
  Q_OBJECT
 private slots:
  void dragging_data();
  void dragging();
  void wheel_data();
  void wheel();
  void aNewTurnAtTheTopPulls();
  void aListThatScrollsItself_data();
  void aListThatScrollsItself();
  void overlays_data();
  void overlays();
  void homeBodyRefreshesWhenDragged();
  void contactMessageSurvivesF5();
};

void TestPullToRefresh::dragging_data() {
  QTest::addColumn<int>("scrolledTo");
  QTest::addColumn<int>("dy");
  QTest::addColumn<int>("refreshes");
  QTest::newRow("far enough") << 0 << 120 << 1;
  QTest::newRow("not far enough") << 0 << 50 << 0;
  QTest::newRow("upwards") << 0 << -120 << 0;
  QTest::newRow("the page is not at its top") << 100 << 120 << 0;
}

void TestPullToRefresh::dragging() {
  QFETCH(int, scrolledTo);
  QFETCH(int, dy);
  QFETCH(int, refreshes);
  Page page(2000);
  QSignalSpy started(page.pull, &platform::PullToRefresh::refreshStarted);
  QSignalSpy clicked(page.button, &QPushButton::clicked);
  page.bar()->setValue(scrolledTo);
  // The drag begins on a tile, as a hand's often does; what moved far enough is a pull, not a tap.
  QWidget* target = scrolledTo == 0 ? static_cast<QWidget*>(page.button) : page.viewport();
  drag(target, QPoint(20, 10), dy);
  QCOMPARE(started.size(), refreshes);
  QCOMPARE(clicked.size(), 0);
  QVERIFY(!page.button->isDown());  // the tile let go of the press that became a pull
  QVERIFY(!page.pull->indicator()->isVisible() || page.pull->isRefreshing());
  // A plain click still clicks.
  if (scrolledTo == 0) {
    page.bar()->setValue(0);
    QTRY_VERIFY(!page.pull->isRefreshing());
    QTest::mouseClick(page.button, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
  }
}

void TestPullToRefresh::wheel_data() {
  QTest::addColumn<int>("contentHeight");
  QTest::addColumn<int>("scrolledTo");
  QTest::addColumn<int>("refreshes");
  QTest::newRow("a page at its top") << 2000 << 0 << 1;
  QTest::newRow("a page that cannot scroll") << 100 << 0 << 0;
  QTest::newRow("a turn that brings the page to its top") << 2000 << 150 << 0;
}

void TestPullToRefresh::wheel() {
  QFETCH(int, contentHeight);
  QFETCH(int, scrolledTo);
  QFETCH(int, refreshes);
  Page page(contentHeight);
  QSignalSpy started(page.pull, &platform::PullToRefresh::refreshStarted);
  page.bar()->setValue(scrolledTo);
  // One turn, in one go: no pause in between for the turn to end.
  ::wheel(page.viewport(), 12);
  QCOMPARE(page.bar()->value(), 0);
  QCOMPARE(started.size(), refreshes);
  if (!refreshes) QVERIFY(!page.pull->indicator()->isVisible());
}

void TestPullToRefresh::aNewTurnAtTheTopPulls() {
  Page page(2000);
  QSignalSpy started(page.pull, &platform::PullToRefresh::refreshStarted);
  page.bar()->setValue(150);
  ::wheel(page.viewport(), 12);
  QCOMPARE(started.size(), 0);
  // Once the wheel has rested with the page at its top, the next turn pulls.
  auto* rest = page.pull->findChild<QTimer*>("pullToRefreshWheelRest");
  QVERIFY(rest);
  QTRY_VERIFY(!rest->isActive());
  ::wheel(page.viewport(), 4);
  QCOMPARE(started.size(), 1);
  QTRY_VERIFY(!page.pull->isRefreshing());

  // A touchpad says when the fingers come down: the gesture that scrolled up to the top pulls
  // nothing, a new one does; the glide after the fingers left never does.
  page.bar()->setValue(150);
  touchpadPhase(page.viewport(), Qt::ScrollBegin);
  ::wheel(page.viewport(), 40, Qt::ScrollUpdate, 30);
  QCOMPARE(page.bar()->value(), 0);
  touchpadPhase(page.viewport(), Qt::ScrollEnd);
  QCOMPARE(started.size(), 1);
  touchpadPhase(page.viewport(), Qt::ScrollBegin);
  ::wheel(page.viewport(), 2, Qt::ScrollUpdate, 30);
  touchpadPhase(page.viewport(), Qt::ScrollEnd);
  ::wheel(page.viewport(), 10, Qt::ScrollMomentum, 30);
  QCOMPARE(started.size(), 1);
  touchpadPhase(page.viewport(), Qt::ScrollBegin);
  ::wheel(page.viewport(), 6, Qt::ScrollUpdate, 30);
  QCOMPARE(started.size(), 2);
}

void TestPullToRefresh::aListThatScrollsItself_data() {
  QTest::addColumn<int>("scrolledTo");
  QTest::addColumn<int>("refreshes");
  QTest::newRow("at its top") << 0 << 1;
  QTest::newRow("a turn that brings the list to its top") << 400 << 0;
}

// A page whose long list scrolls by itself (a search field over the list): the list's top is the
// page's, and the wheel over the list pulls past it.
void TestPullToRefresh::aListThatScrollsItself() {
  QFETCH(int, scrolledTo);
  QFETCH(int, refreshes);
  QWidget window;
  window.resize(400, 300);
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  auto* pull = new platform::PullToRefresh([] { return nothingToDo(); });
  column->addWidget(pull);
  auto* content = new QWidget;
  auto* inside = new QVBoxLayout(content);
  inside->addWidget(new QLineEdit);
  auto* list = new platform::CardList;
  inside->addWidget(list, 1);
  pull->setContent(content);
  pull->setScrollingList(list);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  list->setRows({.count = 200,
                 .id = [](int row) { return QString::number(row); },
                 .key = [](int) { return QString(); },
                 .build = [](int row) -> QWidget* { return new QLabel(QStringLiteral("Row %1").arg(row)); }});
  QTRY_VERIFY(list->verticalScrollBar()->maximum() > scrolledTo);
  list->verticalScrollBar()->setValue(scrolledTo);
  QSignalSpy started(pull, &platform::PullToRefresh::refreshStarted);
  ::wheel(list->viewport(), 30);
  QCOMPARE(list->verticalScrollBar()->value(), 0);
  QCOMPARE(started.size(), refreshes);
}

void TestPullToRefresh::overlays_data() {
  QTest::addColumn<QString>("overlay");
  QTest::addColumn<bool>("blocks");
  QTest::newRow("a dialog") << "dialog" << true;
  QTest::newRow("an open list") << "list" << true;
  QTest::newRow("a closed list") << "closed list" << false;
  QTest::newRow("an overlay under the page") << "under" << false;
  QTest::newRow("the dialog that holds the page") << "holder" << false;
}

void TestPullToRefresh::overlays() {
  QFETCH(QString, overlay);
  QFETCH(bool, blocks);
  Page page(2000);
  QSignalSpy started(page.pull, &platform::PullToRefresh::refreshStarted);
  QWidget* cover = nullptr;
  if (overlay == "dialog")
    cover = new platform::DialogLayer(new QLabel(QStringLiteral("Contact Us")), {}, &page.window);
  if (overlay == "holder") cover = new platform::DialogLayer(page.pull, {}, &page.window);
  if (!cover) cover = new platform::OverlayBarrier({}, QStringLiteral("dropdownBarrier"), &page.window);
  cover->setGeometry(page.window.rect());
  cover->show();
  if (overlay == "closed list") cover->hide();
  if (overlay == "under") cover->lower();
  page.window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&page.window));

  // F5, a wheel turn and a drag: each refreshes once unless the overlay takes it.
  QTest::keyClick(&page.window, Qt::Key_F5);
  QCOMPARE(started.size(), blocks ? 0 : 1);
  ::wheel(page.viewport(), 12);
  QCOMPARE(started.size(), blocks ? 0 : 2);
  drag(page.button, QPoint(20, 10), 120);
  QCOMPARE(started.size(), blocks ? 0 : 3);
  if (overlay == "holder") return;  // the page goes with its dialog

  // Once the overlay has gone, F5 refreshes.
  delete cover;
  QTest::keyClick(&page.window, Qt::Key_F5);
  QCOMPARE(started.size(), blocks ? 1 : 4);
}

void TestPullToRefresh::homeBodyRefreshesWhenDragged() {
  FakeBackend backend;
  FakeTimeServer time;
  AppFixture app(AppFixture::signedIn(backend, time, {{"rule", "0"}}));
  backend.clear();
  auto* pull = app.router().currentPage()->findChild<platform::PullToRefresh*>();
  QVERIFY(pull);
  QWidget* viewport = pull->scrollArea()->viewport();
  drag(viewport, QPoint(viewport->width() / 2, 20), 150);
  QTRY_COMPARE(backend.count(kProfile), 1);
  QCOMPARE(backend.requestsTo(kProfile).first().field("id"), QStringLiteral("17"));
}

void TestPullToRefresh::contactMessageSurvivesF5() {
  FakeBackend backend;
  FakeTimeServer time;
  AppFixture app(AppFixture::signedIn(backend, time, {{"rule", "0"}, {"email", "rep@zorv.demo"}}));
  AppProbe probe(app.host());
  backend.clear();
  emit app.router().currentPage()->findChild<platform::BottomBar*>()->tapped(4);
  QTest::mouseClick(app.router().currentPage()->findChild<QWidget*>("rowContactUs"), Qt::LeftButton);
  QCOMPARE(probe.dialogTitles(), QStringList{"Contact Us"});
  QWidget* dialog = probe.topDialog()->content;
  auto* message = dialog->findChild<CustomTextFormField*>("contactMessageField");
  QTest::keyClicks(message->editor(), "The map does not load");
  app.window().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&app.window()));

  // Writing the message: F5 refreshes nothing and the dialog keeps what was typed.
  auto* pull = app.router().currentPage()->findChild<platform::PullToRefresh*>();
  QTest::keyClick(message->editor(), Qt::Key_F5);
  QVERIFY(!pull->isRefreshing());
  // With the type list open over the dialog as well.
  auto* type = dialog->findChild<CustomDropMenu*>("contactTypeMenu");
  type->openMenu();
  QTest::keyClick(&app.window(), Qt::Key_F5);
  QVERIFY(!pull->isRefreshing());
  type->closeMenu();
  QCOMPARE(probe.dialogTitles(), QStringList{"Contact Us"});
  QCOMPARE(app.host().registry().find<HomePageCon>()->messageController.text(),
           QStringLiteral("The map does not load"));

  // With the dialog closed, F5 refreshes the session.
  app.router().back();
  QTest::keyClick(&app.window(), Qt::Key_F5);
  QTRY_COMPARE(backend.count(kProfile), 1);
}

QTEST_MAIN(TestPullToRefresh)
#include "tst_pull_to_refresh.moc"
