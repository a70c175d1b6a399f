#include "app_fixture.h"
#include "test_await.h"

#include "model/function/own_page.h"
#include "model/function/page_actions.h"

#include "platform/state/controller.h"
#include "platform/state/navigator.h"
#include "platform/state/nested_navigator.h"
#include "platform/state/page_parts.h"
#include "platform/state/page_transition.h"
#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"
#include "platform/tasks/spawn.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

using platform::PageContext;
using platform::Router;
using testing_support::AppFixture;
using testing_support::await;

namespace {
int g_formControllers = 0;

class FormCon : public platform::Controller {
  Q_OBJECT
 public:
  FormCon() { ++g_formControllers; }
};

QLabel* dialogContent(const QString& text) {
  auto* label = new QLabel(text);
  label->setMinimumSize(200, 100);
  return label;
}

platform::SnackbarRequest snack(const QString& title, const QString& message, int durationMs) {
  platform::SnackbarRequest request;
  request.title = title;
  request.message = message;
  request.durationMs = durationMs;
  return request;
}

QString dialogTitle(Router& router) {
  const QList<QWidget*> dialogs = router.openDialogs();
  if (dialogs.isEmpty()) return {};
  auto* title = dialogs.last()->findChild<QLabel*>("dialogTitle");
  return title ? title->text() : QString();
}
}  // namespace

class TestNavigation : public QObject {
  Q_OBJECT
 private slots:
  void init() { g_formControllers = 0; }
  void resolution_data();
  void resolution();
  void initialRouteEndsOnSignIn();
  void openAndAwaitResult();
  void replaceMoves();
  void aPageClosesItselfByIdentity();
  void replaceAllClosesDialogsAndReleasesControllers();
  void pagesShareOneControllerClass();
  void removedPagesAreDeletedLater();
  void popToHomeOnBackGesture();
  void exitQuestion();
  void desktopBackGestures();
  void staleDialogHandle();
  void snackbarsShowInOrder();
  void aSnackbarStaysWithItsPage();
  void closeDialogActionPrefersTheSnackbar();
  void innerNavigatorById();
  void openingDuringABuildWaitsForIt();
  void pageTransitions_data();
  void pageTransitions();
  void aFrameDrawsThePagesPicture_data();
  void aFrameDrawsThePagesPicture();
  void theFirstPageShowsAtOnceAndTheNextFrameShowsAPicture();
  void theLivePageEndsInPlaceAndFocused_data();
  void theLivePageEndsInPlaceAndFocused();
  void theClosedPageGoesBeforeThePicture_data();
  void theClosedPageGoesBeforeThePicture();
  void anIncompletePageIsPicturedOnceComplete_data();
  void anIncompletePageIsPicturedOnceComplete();
  void thePictureShowsThePageAsItPaints();
  void aPictureCoversTheOneBeforeIt();
  void aPageBuiltInPartsIsPicturedWhole();
};

void TestNavigation::resolution_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("page");  // empty: none
  QTest::newRow("with the leading slash") << "/DashbordView"
                                          << "/DashbordView";
  QTest::newRow("without it") << "DashbordView"
                              << "/DashbordView";
  QTest::newRow("trailing slash") << "/DashbordView/"
                                  << "/DashbordView";
  QTest::newRow("case matters") << "/Home"
                                << "";
  QTest::newRow("exact") << "/home"
                         << "/home";
  QTest::newRow("deepest registered prefix") << "/home/extra/more"
                                             << "/home";
  QTest::newRow("nested registration wins") << "/FeedbackForm/edit"
                                            << "/FeedbackForm/edit";
  QTest::newRow("query is not part of the path") << "FeedbackForm?id=3"
                                                 << "/FeedbackForm";
  QTest::newRow("unknown") << "/nowhere"
                           << "";
  QTest::newRow("empty") << ""
                         << "";
}

void TestNavigation::resolution() {
  QFETCH(QString, name);
  QFETCH(QString, page);
  platform::RouteTable table;
  for (const char* path : {"/home", "/DashbordView", "/FeedbackForm", "/FeedbackForm/edit"})
    table.add({path, [](PageContext&) { return nullptr; }});
  QMap<QString, QString> parameters;
  const platform::RouteDefinition* route = table.resolve(name, &parameters);
  QCOMPARE(route ? route->path : QString(), page);
  if (name.contains('?')) QCOMPARE(parameters.value("id"), QStringLiteral("3"));
}

void TestNavigation::initialRouteEndsOnSignIn() {
  AppFixture app;
  // The root starts on "/SplashScreen"; without a session the checks end on the sign-in page.
  QCOMPARE(app.router().stackNames(), QStringList{"/SignIn"});
}

void TestNavigation::openAndAwaitResult() {
  AppFixture app;
  app.addPage("/home");
  QVariant seenArguments;
  app.addPage("/form", [&](PageContext& context, QWidget*) { seenArguments = context.arguments; });
  QVERIFY(app.router().offAllNamed("/home"));

  QVariantMap arguments{{"id", "12"}, {"isEdit", true}};
  QCoro::Task<QVariant> saved = app.router().toNamed("/form", arguments);
  QCOMPARE(seenArguments.toMap(), arguments);
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "/form"}));
  app.router().back(QStringLiteral("done"));
  QCOMPARE(await(std::move(saved)), QVariant("done"));

  // Closed by its back button: nothing comes back, so the opener does not reload.
  QCoro::Task<QVariant> cancelled = app.router().toNamed("/form");
  app.router().back();
  QVERIFY(!await(std::move(cancelled)).isValid());

  // A name that reaches no page completes at once with nothing.
  QVERIFY(!await(app.router().toNamed("/missing")).isValid());
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  // The last page stays.
  app.router().back();
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
}

void TestNavigation::replaceMoves() {
  AppFixture app;
  for (const char* path : {"/home", "/dailyreportform", "/a"}) app.addPage(path);
  app.router().offAllNamed("/home");
  QCoro::Task<QVariant> opener = app.router().toNamed("/dailyreportform");
  QVERIFY(app.router().offNamed("/dailyreportform"));
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "/dailyreportform"}));
  QVERIFY(!await(std::move(opener)).isValid());  // the replaced page returned nothing
  QVERIFY(!app.router().offNamed("/missing"));
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "/dailyreportform"}));
  QVERIFY(!app.router().offAllNamed("/missing"));
  QCOMPARE(app.router().pageCount(), 2);
}

void TestNavigation::aPageClosesItselfByIdentity() {
  AppFixture app;
  QPointer<FormCon> controller;
  app.addPage("/home");
  app.addPage("/form", [&](PageContext& context, QWidget*) {
    controller = context.registry.put<FormCon>([] { return new FormCon; });
  });
  app.addPage("/photo");
  app.router().offAllNamed("/home");
  QCoro::Task<QVariant> saved = app.router().toNamed("/form");
  // Opened over the form while it waits for its save: a page, then a dialog.
  QCoro::Task<QVariant> photo = app.router().toNamed("/photo");
  app.router().showDialog(dialogContent("picker"), {true, QStringLiteral("picker")});
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "/form", "/photo", "dialog:picker"}));
  QVERIFY(closeOwnPage(app.host(), controller, QStringLiteral("done")));
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  QCOMPARE(await(std::move(saved)), QVariant("done"));
  QVERIFY(!await(std::move(photo)).isValid());

  // A form the user has left closes nothing: the page under it stays.
  app.addPage("/list");
  app.router().toNamed("/list");
  QCoro::Task<QVariant> again = app.router().toNamed("/form");
  const QPointer<FormCon> left = controller;
  app.router().back();
  QVERIFY(left);  // released, and deleted only later
  QVERIFY(!closeOwnPage(app.host(), left, QStringLiteral("done")));
  QVERIFY(!bringOwnPageOnTop(app.host(), left));
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "/list"}));
  QVERIFY(!await(std::move(again)).isValid());
  // Nor does an object that belongs to no page.
  QVERIFY(!closeOwnPage(app.host(), &app.host(), QStringLiteral("done")));
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "/list"}));
}

void TestNavigation::replaceAllClosesDialogsAndReleasesControllers() {
  AppFixture app;
  QPointer<FormCon> controller;
  app.addPage("/home", [&](PageContext& context, QWidget*) {
    controller = context.registry.put<FormCon>([] { return new FormCon; });
  });
  app.router().offAllNamed("/home");
  FormCon* first = controller;
  const platform::DialogHandle handle = app.router().showDialog(dialogContent("one"));
  app.router().showDialog(dialogContent("two"));
  QCOMPARE(app.router().openDialogs().size(), 2);

  app.router().offAllNamed("/home");
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  QVERIFY(app.router().openDialogs().isEmpty());
  QVERIFY(!app.router().isDialogOpen(handle));
  // The old page's controller was released before the new page was built: a fresh one.
  QCOMPARE(g_formControllers, 2);
  QVERIFY(controller != first);
  QCOMPARE(app.host().registry().find<FormCon>(), controller.data());
}

void TestNavigation::pagesShareOneControllerClass() {
  AppFixture app;
  QList<FormCon*> seen;
  auto registering = [&](PageContext& context, QWidget*) {
    seen << context.registry.put<FormCon>([] { return new FormCon; });
  };
  app.addPage("/home");
  app.addPage("/QuickSearchResponseView", registering);
  app.addPage("/AdvanceSearchView", registering);
  app.router().offAllNamed("/home");
  app.router().toNamed("/QuickSearchResponseView");
  app.router().toNamed("/AdvanceSearchView");
  QCOMPARE(seen.size(), 2);
  QCOMPARE(seen[0], seen[1]);
  QCOMPARE(g_formControllers, 1);
  // It stays registered while the page that registered it stays.
  app.router().back();
  QCOMPARE(app.host().registry().find<FormCon>(), seen[0]);
  app.router().back();
  QVERIFY(!app.host().registry().find<FormCon>());
}

void TestNavigation::removedPagesAreDeletedLater() {
  AppFixture app;
  app.addPage("/home");
  app.addPage("/details");
  app.router().offAllNamed("/home");
  app.router().toNamed("/details");
  QPointer<QWidget> page = app.router().currentPage();
  app.router().back();
  QVERIFY(page);
  QVERIFY(!page->isVisible());
  QTRY_VERIFY(!page);
  QVERIFY(app.router().currentPage()->isVisible());
}

void TestNavigation::popToHomeOnBackGesture() {
  AppFixture app;
  AppHost* host = &app.host();
  app.addPage("/home");
  app.addPage("/NotificationPage", [host](PageContext& context, QWidget*) {
    context.setBackHandler([host](bool didPop) { popToHome(*host, didPop); });
  });
  app.addPage("/details");
  app.router().offAllNamed("/home");
  app.router().toNamed("/details");
  app.router().toNamed("/NotificationPage");
  app.router().backGesture();
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  // A page without a handler is simply closed.
  app.router().toNamed("/details");
  app.router().backGesture();
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
}

void TestNavigation::exitQuestion() {
  AppFixture app;
  AppHost* host = &app.host();
  app.addPage("/SignIn", [host](PageContext& context, QWidget*) {
    context.setBackHandler([host](bool didPop) { popToExitConfirm(*host, didPop); });
  });
  app.router().offAllNamed("/SignIn");
  app.router().backGesture();
  QCOMPARE(dialogTitle(app.router()), QStringLiteral("Are you sure exit from Velmora !!"));
  QWidget* dialog = app.router().openDialogs().last();
  auto* yes = dialog->findChild<QPushButton*>("dialogLeftButton");
  auto* no = dialog->findChild<QPushButton*>("dialogRightButton");
  QCOMPARE(yes->text(), QStringLiteral("Yes"));
  QCOMPARE(no->text(), QStringLiteral("No"));
  QTest::mouseClick(no, Qt::LeftButton);
  QVERIFY(app.router().openDialogs().isEmpty());
  QCOMPARE(app.router().stackNames(), QStringList{"/SignIn"});
  QVERIFY(app.exitRequests.isEmpty());

  app.router().backGesture();
  yes = app.router().openDialogs().last()->findChild<QPushButton*>("dialogLeftButton");
  QTest::mouseClick(yes, Qt::LeftButton);
  QCOMPARE(app.exitRequests, QList<int>{0});
  QVERIFY(app.router().openDialogs().isEmpty());
}

void TestNavigation::desktopBackGestures() {
  AppFixture app;
  app.addPage("/home");
  app.addPage("/details");
  app.router().offAllNamed("/home");
  app.router().toNamed("/details");
  QTest::keyClick(app.router().currentPage(), Qt::Key_Left, Qt::AltModifier);
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  app.router().toNamed("/details");
  QTest::mouseClick(app.router().currentPage(), Qt::BackButton);
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  // Escape closes a dismissible dialog, not the page.
  app.router().showDialog(dialogContent("info"), {true, "info"});
  QTest::keyClick(app.router().openDialogs().last(), Qt::Key_Escape);
  QVERIFY(app.router().openDialogs().isEmpty());
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
  // A dialog that may not be dismissed stays.
  app.router().showDialog(dialogContent("Updating..."), {false, "Updating..."});
  app.router().backGesture();
  QCOMPARE(app.router().openDialogs().size(), 1);
}

void TestNavigation::staleDialogHandle() {
  AppFixture app;
  app.addPage("/home");
  app.router().offAllNamed("/home");
  const platform::DialogHandle updating =
      app.router().showDialog(dialogContent("Updating..."), {false, "Updating..."});
  app.router().offAllNamed("/home");  // the time-out replaced the stack
  const platform::DialogHandle complete =
      app.router().showDialog(dialogContent("Update Complete"), {true, "Update Complete"});
  QVERIFY(!app.router().closeDialog(updating));
  QVERIFY(app.router().isDialogOpen(complete));
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "dialog:Update Complete"}));
  // A dialog below the top one can be closed by its handle too.
  app.router().showDialog(dialogContent("top"), {true, "top"});
  QVERIFY(app.router().closeDialog(complete));
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "dialog:top"}));
}

void TestNavigation::snackbarsShowInOrder() {
  AppFixture app;
  platform::SnackbarHost* snackbars = app.router().snackbars();
  snackbars->show(snack("Failed", "first", 60000));
  snackbars->show(snack("Failed", "second", 60000));
  snackbars->show(snack("Failed", "third", 60000));
  QCOMPARE(snackbars->current()->message, QStringLiteral("first"));
  QCOMPARE(snackbars->waiting().size(), 2);
  QVERIFY(snackbars->currentWidget()->isVisible());
  snackbars->closeCurrent();
  QCOMPARE(snackbars->current()->message, QStringLiteral("second"));
  // Its time running out closes it as well.
  snackbars->closeCurrent();
  snackbars->show(snack("Done", "short", 30));
  QCOMPARE(snackbars->current()->message, QStringLiteral("third"));
  snackbars->closeCurrent();
  QCOMPARE(snackbars->current()->message, QStringLiteral("short"));
  QTRY_VERIFY(!snackbars->isShowing());
  snackbars->show(snack("a", "a", 60000));
  snackbars->show(snack("b", "b", 60000));
  closeAllSnackbarsAction(app.host());
  QVERIFY(!snackbars->isShowing());
  QVERIFY(snackbars->waiting().isEmpty());
  closeAllSnackbarsAction(app.host());  // nothing to close: nothing happens
}

// A snackbar tells about the page it was raised over; the pages after it do not carry it.
void TestNavigation::aSnackbarStaysWithItsPage() {
  AppFixture app;
  app.addPage("/home");
  app.addPage("/details");
  app.addPage("/other");
  app.router().offAllNamed("/home");
  platform::spawn("opening the details", app.router().toNamed("/details"));
  platform::SnackbarHost* snackbars = app.router().snackbars();
  snackbars->show(snack("Failed", "on the details", 60000));
  snackbars->show(snack("Failed", "also on the details", 60000));
  // A dialog over the page is no other page.
  const platform::DialogHandle dialog = app.router().showDialog(dialogContent("x"), {true, "x"});
  QCOMPARE(snackbars->current()->message, QStringLiteral("on the details"));
  app.router().closeDialog(dialog);
  // Another page opened over it: its snackbars go, the waiting one too.
  platform::spawn("opening another page", app.router().toNamed("/other"));
  QVERIFY(!snackbars->isShowing());
  QVERIFY(snackbars->waiting().isEmpty());
  // One raised as a page closes, over the page below, stays there.
  app.router().back();
  snackbars->show(snack("Success", "over the details", 60000));
  QCOMPARE(app.router().stackNames().last(), QStringLiteral("/details"));
  QVERIFY(snackbars->isShowing());
  QVERIFY(snackbars->currentWidget()->isVisible());
  // The page closing takes it.
  app.router().back();
  QVERIFY(!snackbars->isShowing());
  // A page replaced by another hands its snackbar on (the end of the start-up tells so), and the
  // page that took it over keeps it only while it is on top.
  snackbars->show(snack("Update Error", "over home", 60000));
  app.router().offAllNamed("/home");
  QVERIFY(snackbars->isShowing());
  QCOMPARE(snackbars->current()->message, QStringLiteral("over home"));
  platform::spawn("opening the details", app.router().toNamed("/details"));
  QVERIFY(!snackbars->isShowing());
}

void TestNavigation::closeDialogActionPrefersTheSnackbar() {
  AppFixture app;
  app.addPage("/home");
  app.addPage("/details");
  app.router().offAllNamed("/home");
  app.router().toNamed("/details");
  app.router().showDialog(dialogContent("settings"), {true, "settings"});
  app.router().snackbars()->show(snack("Failed", "x", 60000));
  closeDialogAction(app.host());
  QVERIFY(!app.router().snackbars()->isShowing());
  QCOMPARE(app.router().openDialogs().size(), 1);
  closeDialogAction(app.host());
  QCOMPARE(app.router().stackNames(), (QStringList{"/home", "/details"}));
  closeDialogAction(app.host());
  QCOMPARE(app.router().stackNames(), QStringList{"/home"});
}

void TestNavigation::innerNavigatorById() {
  AppFixture app;
  AppHost* host = &app.host();
  QList<FormCon*> seen;
  app.addPage("/home");
  app.addPage("/FeedbackStart", [&seen](PageContext& context, QWidget* page) {
    platform::RouteTable tabs;
    for (const char* path : {"/FeedbackView", "/FeedbackUserView"}) {
      tabs.add({path, [path, &seen](PageContext& inner) -> QWidget* {
                  seen << inner.registry.put<FormCon>([] { return new FormCon; });
                  return new QLabel(path);
                }});
    }
    auto* body = new platform::NestedNavigator(context, 1, std::move(tabs), "/FeedbackView", page);
    body->setObjectName("feedbackTabs");
  });
  QVERIFY(!host->router(1));
  QCOMPARE(host->router(0), &app.router());
  app.router().offAllNamed("/FeedbackStart");
  Router* tabs = host->router(1);
  QVERIFY(tabs);
  QCOMPARE(tabs->id(), 1);
  QCOMPARE(tabs->stackNames(), QStringList{"/FeedbackView"});
  // The tabs open their pages there, not on the main navigator; names it does not know give nothing.
  tabs->toNamed("/FeedbackUserView");
  tabs->toNamed("/home");
  QCOMPARE(tabs->stackNames(), (QStringList{"/FeedbackView", "/FeedbackUserView"}));
  QCOMPARE(app.router().stackNames(), QStringList{"/FeedbackStart"});
  QCOMPARE(seen.size(), 2);
  QCOMPARE(seen[0], seen[1]);  // both tab pages share their controller class

  // The screen built anew: its tab pages' controller went with the old one, before the new was built.
  app.router().offAllNamed("/FeedbackStart");
  QCOMPARE(g_formControllers, 2);
  QVERIFY(host->router(1) != tabs);
  QCOMPARE(host->registry().find<FormCon>(), seen.last());
  QVERIFY(seen.last() != seen.first());
  // Gone with its screen.
  app.router().offAllNamed("/home");
  QVERIFY(!host->router(1));
  QVERIFY(!host->registry().find<FormCon>());
}

void TestNavigation::openingDuringABuildWaitsForIt() {
  AppFixture app;
  app.addPage("/b");
  app.addPage("/a", [](PageContext& context, QWidget*) { context.router.toNamed("/b"); });
  app.router().offAllNamed("/a");
  // Pushed now, "/b" would lie under the page being built.
  QCOMPARE(app.router().stackNames(), QStringList{"/a"});
  QTRY_COMPARE(app.router().stackNames(), (QStringList{"/a", "/b"}));
}

Q_DECLARE_METATYPE(QEasingCurve::Type)

void TestNavigation::pageTransitions_data() {
  QTest::addColumn<platform::Transition>("transition");
  QTest::addColumn<int>("durationMs");
  QTest::addColumn<QByteArray>("property");
  QTest::addColumn<QEasingCurve::Type>("curve");
  QTest::newRow("the default") << platform::Transition::Default << 300 << QByteArray("opacity")
                               << QEasingCurve::Linear;
  QTest::newRow("a horizontal slide")
      << platform::Transition::HorizontalSlide << 300 << QByteArray("pos") << QEasingCurve::OutCubic;
  QTest::newRow("a fade of half a second")
      << platform::Transition::Fade << 500 << QByteArray("opacity") << QEasingCurve::Linear;
}

void TestNavigation::pageTransitions() {
  QFETCH(platform::Transition, transition);
  QFETCH(int, durationMs);
  QFETCH(QByteArray, property);
  QFETCH(QEasingCurve::Type, curve);
  AppFixture app;
  app.addPage("/home");
  app.addPage("/profile", {}, transition, durationMs);
  app.router().offAllNamed("/home");
  app.router().toNamed("/profile");
  QWidget* page = app.router().currentPage();
  platform::Navigator* navigator = app.router().view();
  const platform::PageTransition* entering = navigator->transition();
  QVERIFY(entering);
  QCOMPARE(entering->page(), page);
  // It enters as its route says: fading in from nothing, or sliding in from the right edge.
  const QPropertyAnimation* animation = entering->animation();
  QCOMPARE(animation->propertyName(), property);
  QCOMPARE(animation->duration(), durationMs);
  QCOMPARE(animation->easingCurve().type(), curve);
  if (property == "pos") {
    QCOMPARE(animation->startValue().toPoint(), QPoint(navigator->width(), 0));
    QCOMPARE(animation->endValue().toPoint(), QPoint(0, 0));
  } else {
    QCOMPARE(animation->startValue().toDouble(), 0.0);
    QCOMPARE(animation->endValue().toDouble(), 1.0);
  }
  // The page below is hidden at once, as before any frame.
  QVERIFY(!app.router().view()->findChild<QWidget*>("page/home")->isVisible());
  // The page ends where it belongs, fully shown.
  QTRY_VERIFY(!navigator->transition());
  QCOMPARE(page->pos(), QPoint(0, 0));
  QVERIFY(page->isVisible());
  QVERIFY(!navigator->findChild<platform::PageTransition*>() ||
          !navigator->findChild<platform::PageTransition*>()->isVisible());
  // The application's own pages enter with the default transition.
  const platform::RouteDefinition* home = app.host().routes().resolve("/SignIn");
  QCOMPARE(home->transition, platform::Transition::Default);
  QCOMPARE(home->durationMs, 300);
}

namespace {
// A page of one plain colour that counts its paints.
class PaintCounter : public QObject {
 public:
  using QObject::QObject;
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

void paintRed(QWidget* page) {
  page->setAutoFillBackground(true);
  QPalette red = page->palette();
  red.setColor(QPalette::Window, Qt::red);
  page->setPalette(red);
}

int greenOf(const QImage& picture, QPoint at) { return qGreen(picture.pixel(at)); }

// Runs `step` from inside `loop`, as a press does, then the loop until something quits it; false
// when ten seconds pass first.
bool runInLoop(QEventLoop& loop, const std::function<void()>& step) {
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
  QMetaObject::invokeMethod(&loop, step, Qt::QueuedConnection);
  bound.start(10000);
  loop.exec();
  return bound.isActive();
}
}  // namespace

void TestNavigation::aFrameDrawsThePagesPicture_data() {
  QTest::addColumn<platform::Transition>("transition");
  QTest::newRow("a fade") << platform::Transition::Fade;
  QTest::newRow("a horizontal slide") << platform::Transition::HorizontalSlide;
}

// The window's first page has nothing to come in over: it shows at once. A page after it enters
// with its transition, and the frame right after its picture is taken already shows some of it.
void TestNavigation::theFirstPageShowsAtOnceAndTheNextFrameShowsAPicture() {
  platform::Navigator navigator;
  navigator.resize(400, 300);
  navigator.show();
  QVERIFY(QTest::qWaitForWindowExposed(&navigator));
  auto* first = new QWidget;
  navigator.addPage(first, platform::Transition::Fade, 300);
  QVERIFY(!navigator.transition());
  QVERIFY(first->isVisible());
  QCOMPARE(first->pos(), QPoint(0, 0));

  auto* second = new QWidget;
  paintRed(second);
  navigator.addPage(second, platform::Transition::Fade, 300);
  const platform::PageTransition* entering = navigator.transition();
  QVERIFY(entering);
  const QPropertyAnimation* animation = entering->animation();
  while (animation->state() != QAbstractAnimation::Running) QCoreApplication::processEvents();
  // No timer tick since the picture: the next paint draws it.
  QVERIFY(entering->drawsPage());
  QTRY_VERIFY(!navigator.transition());
  QCOMPARE(second->pos(), QPoint(0, 0));
}

// Every frame draws the picture taken as the page entered: the live page paints no frame of it.
void TestNavigation::aFrameDrawsThePagesPicture() {
  QFETCH(platform::Transition, transition);
  AppFixture app;
  app.addPage("/home");
  app.addPage(
      "/red", [](PageContext&, QWidget* page) { paintRed(page); }, transition, 1000);
  app.router().offAllNamed("/home");
  app.router().toNamed("/red");
  QWidget* page = app.router().currentPage();
  platform::Navigator* navigator = app.router().view();
  QPropertyAnimation* animation = navigator->transition()->animation();
  QTRY_COMPARE(animation->state(), QAbstractAnimation::Running);  // the picture is taken
  animation->pause();
  animation->setCurrentTime(0);  // however far it ran before the pause: behind it, nothing shows yet
  PaintCounter counter;
  page->installEventFilter(&counter);
  const QImage background = navigator->grab().toImage();
  QVERIFY(greenOf(background, QPoint(10, 10)) > 200);  // nothing red yet
  const QPoint left(navigator->width() / 4, navigator->height() / 2);
  const QPoint right(navigator->width() * 3 / 4, navigator->height() / 2);
  for (const int at : {0, 250, 500, 999}) {
    animation->setCurrentTime(at);
    const QImage frame = navigator->grab().toImage();
    const double progress = animation->easingCurve().valueForProgress(at / 1000.0);
    if (transition == platform::Transition::Fade) {
      // The picture at the animation's opacity over what lies behind the pages.
      const int expected = qRound(greenOf(background, left) * (1 - progress));
      QVERIFY2(qAbs(greenOf(frame, left) - expected) <= 2, qPrintable(QString::number(at)));
    } else {
      // The picture's left edge at the animation's position: red to its right, as before to its left.
      const int edge = qRound(navigator->width() * (1 - progress));
      if (left.x() > edge + 1) QCOMPARE(frame.pixel(left), qRgb(255, 0, 0));
      if (left.x() < edge - 1) QCOMPARE(frame.pixel(left), background.pixel(left));
      if (right.x() > edge + 1) QCOMPARE(frame.pixel(right), qRgb(255, 0, 0));
    }
  }
  QCOMPARE(counter.paints, 0);
  // Once over, the live page paints again.
  animation->resume();
  QTRY_VERIFY(!navigator->transition());
  navigator->grab();
  QVERIFY(counter.paints > 0);
}

void TestNavigation::theLivePageEndsInPlaceAndFocused_data() {
  QTest::addColumn<QString>("opened");
  QTest::addColumn<QString>("move");  // what happens while the page enters
  QTest::addColumn<QStringList>("stack");
  QTest::addColumn<QString>("focused");  // the focus widget after; empty: one of the page on top
  QTest::newRow("nothing") << "/form"
                           << "" << QStringList{"/home", "/form"} << "";
  QTest::newRow("a page with no control takes it itself")
      << "/bare"
      << "" << QStringList{"/home", "/bare"} << "page/bare";
  QTest::newRow("entering without a transition") << "/plain"
                                                 << "" << QStringList{"/home", "/plain"} << "page/plain";
  QTest::newRow("a field the page focused keeps it")
      << "/form"
      << "focusField" << QStringList{"/home", "/form"} << "secondField";
  QTest::newRow("another page pushed") << "/form"
                                       << "push" << QStringList{"/home", "/form", "/slide"} << "";
  QTest::newRow("back to the page below") << "/form"
                                          << "back" << QStringList{"/home"} << "";
  QTest::newRow("the whole stack replaced") << "/form"
                                            << "offAll" << QStringList{"/slide"} << "";
  QTest::newRow("the window resized") << "/form"
                                      << "resize" << QStringList{"/home", "/form"} << "";
  QTest::newRow("a dialog opened over it")
      << "/form"
      << "dialog" << QStringList{"/home", "/form", "dialog:note"} << "dialogField";
}

// Whatever moves during a transition, the page on top ends in place, shown, with the focus.
void TestNavigation::theLivePageEndsInPlaceAndFocused() {
  QFETCH(QString, opened);
  QFETCH(QString, move);
  QFETCH(QStringList, stack);
  QFETCH(QString, focused);
  AppFixture app;
  const auto withFields = [](PageContext&, QWidget* page) {
    auto* column = new QVBoxLayout(page);
    for (const char* name : {"firstField", "secondField"}) {
      auto* field = new QLineEdit;
      field->setObjectName(QLatin1String(name));
      column->addWidget(field);
    }
  };
  app.addPage("/home", withFields);
  app.addPage("/form", withFields, platform::Transition::Fade, 400);
  app.addPage("/slide", withFields, platform::Transition::HorizontalSlide, 300);
  app.addPage("/bare", {}, platform::Transition::Fade, 300);
  app.addPage("/plain");
  app.router().offAllNamed("/home");
  app.router().currentPage()->findChild<QLineEdit*>("secondField")->setFocus();
  app.router().toNamed(opened);
  platform::Navigator* navigator = app.router().view();
  QCOMPARE(bool(navigator->transition()), opened != "/plain");
  if (move == "focusField") app.router().currentPage()->findChild<QLineEdit*>("secondField")->setFocus();
  if (move == "push") app.router().toNamed("/slide");
  if (move == "back") app.router().back();
  if (move == "offAll") app.router().offAllNamed("/slide");
  if (move == "resize") app.window().resize(app.window().size() + QSize(40, 30));
  if (move == "dialog") {
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("dialogField"));
    platform::DialogOptions options;
    options.name = QStringLiteral("note");
    app.router().showDialog(field, options);
    field->setFocus();
  }
  // A move ends the transition running at once: at most the one of the page now on top goes on.
  for (const platform::PageTransition* running : navigator->findChildren<platform::PageTransition*>())
    if (running->isVisible()) QCOMPARE(running->page(), app.router().currentPage());
  QTRY_VERIFY(!navigator->transition());
  QCOMPARE(app.router().stackNames(), stack);
  QWidget* page = app.router().currentPage();
  QVERIFY(page->isVisible());
  QCOMPARE(page->geometry(), navigator->rect());
  for (QWidget* other : navigator->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (other != page && other->property("velmoraRoute").isValid()) QVERIFY(!other->isVisible());
  QWidget* focus = app.window().focusWidget();
  QVERIFY(focus);
  if (focused.isEmpty())
    QVERIFY2(focus == page || page->isAncestorOf(focus), qPrintable(focus->objectName()));
  else
    QCOMPARE(focus->objectName(), focused);
}

void TestNavigation::theClosedPageGoesBeforeThePicture_data() {
  QTest::addColumn<QString>("move");
  QTest::addColumn<platform::Transition>("transition");
  QTest::newRow("replaced, fading in") << "offNamed" << platform::Transition::Fade;
  QTest::newRow("the whole stack replaced, fading in") << "offAllNamed" << platform::Transition::Fade;
  QTest::newRow("replaced, sliding in") << "offNamed" << platform::Transition::HorizontalSlide;
}

// Replacing a page deletes it and takes the entering page's picture, both several ms: never in the
// same turn of the event loop. The closed page's controller is released at once, as always.
void TestNavigation::theClosedPageGoesBeforeThePicture() {
  QFETCH(QString, move);
  QFETCH(platform::Transition, transition);
  AppFixture app;
  app.addPage("/start");
  app.addPage("/form", [](PageContext& context, QWidget*) {
    context.registry.put<FormCon>([] { return new FormCon; });
  });
  app.addPage("/back", {}, transition, 300);
  app.router().offAllNamed("/start");
  app.router().toNamed("/form");
  QTRY_VERIFY(!app.router().view()->transition());

  QObject scope;  // the connections of this case only
  int turn = 0;
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &scope,
          [&turn] { ++turn; });
  int pageGone = -1;
  int controllerGone = -1;
  int picture = -1;
  QPointer<QWidget> closed = app.router().currentPage();
  QPointer<FormCon> controller = app.host().registry().find<FormCon>();
  QVERIFY(controller);
  connect(closed, &QObject::destroyed, &scope, [&] { pageGone = turn; });
  connect(controller, &QObject::destroyed, &scope, [&] { controllerGone = turn; });
  // Replaced from inside the event loop, as a press does, which then runs until the page is in place.
  QEventLoop loop;
  platform::Navigator* navigator = app.router().view();
  const bool inTime = runInLoop(loop, [&] {
    if (move == "offNamed")
      app.router().offNamed("/back");
    else
      app.router().offAllNamed("/back");
    QVERIFY(!app.host().registry().find<FormCon>());
    QVERIFY(closed && !closed->isVisible());
    QVERIFY(navigator->transition());
    connect(navigator->transition()->animation(), &QAbstractAnimation::stateChanged, &scope,
            [&](QAbstractAnimation::State state) {
              if (state == QAbstractAnimation::Running && picture < 0) picture = turn;
            });
    connect(navigator->transition(), &QObject::destroyed, &loop, &QEventLoop::quit);
  });
  QVERIFY(inTime);
  QVERIFY(!navigator->transition());
  QCOMPARE(app.router().stackNames().last(), QStringLiteral("/back"));
  QVERIFY(!closed);
  QVERIFY(!controller);
  QVERIFY(picture >= 0);
  QVERIFY2(pageGone < picture, qPrintable(QStringLiteral("%1 %2").arg(pageGone).arg(picture)));
  QVERIFY2(controllerGone < picture, qPrintable(QStringLiteral("%1 %2").arg(controllerGone).arg(picture)));
  QCOMPARE(g_formControllers, 1);
}

namespace {
// Completes `page` (painted red) `turns` turns of the event loop from now, noting the turn.
// The transition under way, pictured at its last moment, then the page once it has ended; a null
// frame when the move did not run or did not end.
std::pair<QImage, QImage> lastFrameThenLive(platform::Navigator* navigator) {
  QPropertyAnimation* animation = navigator->transition() ? navigator->transition()->animation() : nullptr;
  if (!animation ||
      !QTest::qWaitFor([animation] { return animation->state() == QAbstractAnimation::Running; }))
    return {};
  animation->pause();
  animation->setCurrentTime(animation->duration() - 1);
  QImage frame = navigator->grab().toImage().convertToFormat(QImage::Format_RGB32);
  animation->resume();
  if (!QTest::qWaitFor([navigator] { return !navigator->transition(); })) return {};
  return {std::move(frame), navigator->grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

void completeLater(QPointer<QWidget> page, int turns, const int* turn, int* completedAt) {
  if (!page) return;
  if (turns == 0) {
    paintRed(page);
    platform::setPageComplete(page, true);
    *completedAt = *turn;
    return;
  }
  QMetaObject::invokeMethod(
      page, [page, turns, turn, completedAt] { completeLater(page, turns - 1, turn, completedAt); },
      Qt::QueuedConnection);
}
}  // namespace

void TestNavigation::anIncompletePageIsPicturedOnceComplete_data() {
  QTest::addColumn<int>("turnsLater");
  QTest::addColumn<platform::Transition>("transition");
  QTest::newRow("the next turn, fading in") << 1 << platform::Transition::Fade;
  // On the turn the picture of a complete page is taken, before it.
  QTest::newRow("two turns later, fading in") << 2 << platform::Transition::Fade;
  QTest::newRow("four turns later, fading in") << 4 << platform::Transition::Fade;
  QTest::newRow("four turns later, sliding in") << 4 << platform::Transition::HorizontalSlide;
}

// A page that fills in the rest of its content on later turns enters as a picture of it whole,
// taken on a turn after the one that completes it.
void TestNavigation::anIncompletePageIsPicturedOnceComplete() {
  QFETCH(int, turnsLater);
  QFETCH(platform::Transition, transition);
  AppFixture app;
  int turn = 0;
  int completedAt = -1;
  int picture = -1;
  app.addPage("/home");
  app.addPage(
      "/late",
      [&](PageContext&, QWidget* page) {
        platform::setPageComplete(page, false);
        completeLater(page, turnsLater, &turn, &completedAt);
      },
      transition, 1000);
  app.router().offAllNamed("/home");
  QObject scope;
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &scope,
          [&turn] { ++turn; });
  QEventLoop loop;
  platform::Navigator* navigator = app.router().view();
  const bool inTime = runInLoop(loop, [&] {
    app.router().toNamed("/late");
    QVERIFY(!platform::isPageComplete(app.router().currentPage()));
    QPropertyAnimation* animation = navigator->transition()->animation();
    connect(animation, &QAbstractAnimation::stateChanged, &scope,
            [&, animation](QAbstractAnimation::State state) {
              if (state != QAbstractAnimation::Running || picture >= 0) return;
              picture = turn;
              animation->pause();
              loop.quit();
            });
  });
  QVERIFY(inTime);
  QVERIFY(completedAt >= 0);
  QVERIFY2(completedAt < picture, qPrintable(QStringLiteral("%1 %2").arg(completedAt).arg(picture)));
  // The picture holds what the page completed: at the end of the move it shows red.
  QPropertyAnimation* animation = navigator->transition()->animation();
  animation->setCurrentTime(animation->duration() - 1);
  QVERIFY(navigator->transition());
  const QImage frame = navigator->grab().toImage();
  const QPoint middle(navigator->width() / 2, navigator->height() / 2);
  QVERIFY2(qRed(frame.pixel(middle)) > 250 && greenOf(frame, middle) < 5,
           qPrintable(QColor(frame.pixel(middle)).name()));
}

// The picture a page enters as is the page as it then paints itself, seamless wherever it was drawn
// in parts: at the end of the fade the frame is the live page's.
void TestNavigation::thePictureShowsThePageAsItPaints() {
  AppFixture app;
  app.addPage("/home");
  app.addPage(
      "/text",
      [](PageContext&, QWidget* page) {
        paintRed(page);
        if (auto* standIn = qobject_cast<QLabel*>(page)) standIn->clear();
        auto* column = new QVBoxLayout(page);
        for (int i = 0; i < 24; ++i) {
          auto* line =
              new QLabel(QStringLiteral("Line %1: the quick brown fox jumps over the lazy dog").arg(i));
          QFont font = line->font();
          font.setPixelSize(14 + i % 5 * 3);
          line->setFont(font);
          line->setStyleSheet(QStringLiteral("background: #%1; border: 2px solid black; border-radius: 6px;")
                                  .arg(QString::number(0x203040 + i * 0x070503, 16)));
          column->addWidget(line);
        }
      },
      platform::Transition::Fade, 1000);
  app.router().offAllNamed("/home");
  app.router().toNamed("/text");
  platform::Navigator* navigator = app.router().view();
  QVERIFY(navigator->height() > 600);  // drawn in more than one part
  const auto [frame, live] = lastFrameThenLive(navigator);
  QVERIFY(!frame.isNull());
  QCOMPARE(frame.size(), live.size());
  int differing = 0;
  for (int y = 0; y < live.height(); ++y)
    for (int x = 0; x < live.width(); ++x) {
      const QRgb a = frame.pixel(x, y), b = live.pixel(x, y);
      if (qAbs(qRed(a) - qRed(b)) > 2 || qAbs(qGreen(a) - qGreen(b)) > 2 || qAbs(qBlue(a) - qBlue(b)) > 2)
        ++differing;
    }
  QCOMPARE(differing, 0);
}

// Each picture is drawn into the memory of the one before it: the new page covers all of it.
void TestNavigation::aPictureCoversTheOneBeforeIt() {
  AppFixture app;
  app.addPage("/home");
  app.addPage(
      "/red", [](PageContext&, QWidget* page) { paintRed(page); }, platform::Transition::Fade, 300);
  app.addPage(
      "/plain",
      [](PageContext&, QWidget* page) {
        if (auto* standIn = qobject_cast<QLabel*>(page)) standIn->clear();
      },
      platform::Transition::Fade, 1000);
  app.router().offAllNamed("/home");
  app.router().toNamed("/red");
  platform::Navigator* navigator = app.router().view();
  QTRY_VERIFY(!navigator->transition());
  app.router().toNamed("/plain");
  const auto [frame, live] = lastFrameThenLive(navigator);
  QVERIFY(!frame.isNull());
  QCOMPARE(frame.size(), live.size());
  QVERIFY(greenOf(live, QPoint(10, 10)) > 200);  // the plain page is not red
  int reddish = 0;
  for (int y = 0; y < frame.height(); ++y)
    for (int x = 0; x < frame.width(); ++x)
      if (qAbs(greenOf(frame, QPoint(x, y)) - greenOf(live, QPoint(x, y))) > 2) ++reddish;
  QCOMPARE(reddish, 0);
}

// A page that builds its parts on the turns after it: each on a turn of its own, the page incomplete
// until the last, and its picture taken with every part there.
void TestNavigation::aPageBuiltInPartsIsPicturedWhole() {
  AppFixture app;
  // Counts the passes of the event loop: a call posted in one runs in the next.
  auto turn = std::make_shared<int>(0);
  auto ticking = std::make_shared<bool>(true);
  std::function<void()> tick = [turn, ticking, &tick] {
    ++*turn;
    if (*ticking) QMetaObject::invokeMethod(qApp, tick, Qt::QueuedConnection);
  };
  QList<int> turns;  // of the build and of each part
  app.addPage("/home");
  app.addPage(
      "/parts",
      [&turns, turn](PageContext&, QWidget* page) {
        if (auto* standIn = qobject_cast<QLabel*>(page)) standIn->clear();
        turns << *turn;
        platform::buildPartsLater(page, {[&turns, turn] { turns << *turn; },
                                         [&turns, turn, page] {
                                           turns << *turn;
                                           paintRed(page);
                                         }});
      },
      platform::Transition::Fade, 1000);
  app.router().offAllNamed("/home");
  QMetaObject::invokeMethod(qApp, tick, Qt::QueuedConnection);
  app.router().toNamed("/parts");
  QWidget* page = app.router().currentPage();
  QVERIFY(!platform::isPageComplete(page));
  QTRY_VERIFY(platform::isPageComplete(page));
  QCOMPARE(turns.size(), 3);
  QVERIFY2(turns[0] < turns[1] && turns[1] < turns[2], qPrintable(QString::number(turns[2])));
  platform::Navigator* navigator = app.router().view();
  QPropertyAnimation* animation = navigator->transition()->animation();
  QTRY_COMPARE(animation->state(), QAbstractAnimation::Running);
  *ticking = false;
  animation->pause();
  animation->setCurrentTime(animation->duration() - 1);
  const QImage frame = navigator->grab().toImage();
  QVERIFY(greenOf(frame, QPoint(navigator->width() / 2, navigator->height() / 2)) <
          5);  // the last part's red
  animation->resume();
  QTRY_VERIFY(!navigator->transition());
}

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
