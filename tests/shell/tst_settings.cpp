// The Settings tab: the settings dialog, sharing, the contact form, the About page, the dark-mode
// switch and sign-out.
#include "screen_fixture.h"
#include "settle.h"
#include "test_await.h"
#include "test_paths.h"

#include "control/homepage/homepagecon.h"
#include "control/myservice/my_service.h"
#include "model/design/app_icons.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/theme/theme_services.h"
#include "view/homepage/morepage.h"

#include "engine/channels.h"
#include "engine/engine_view.h"
#include "engine/plugin_channels.h"
#include "platform/boxstore/box.h"
#include "platform/boxstore/box_store.h"
#include "platform/preferences/preferences.h"
#include "platform/state/navigator.h"
#include "platform/state/page_transition.h"
#include "platform/state/router.h"
#include "platform/widgets/bottom_bar.h"
#include "platform/widgets/focus_ring.h"
#include "plugins/share/share_plugin.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QTest>
#include <QTextEdit>
#include <QUrlQuery>

using namespace testing_support;

namespace {
const char* kContact = "/API2/contact/contactus.php";

// Signed in as a representative, on the Settings tab of the home screen.
struct Settings : ScreenFixture {
  // The fixture opens the home page first; then the bar's signal is sent as if its fifth item had
  // been tapped. Positions count from 0: tabHome is 0 and tabSettings is 4.
  explicit Settings(const QVariantMap& extra = {}) : ScreenFixture(options(extra)) {
    emit page()->findChild<platform::BottomBar*>()->tapped(4);
  }
  // Static because it runs before the base class exists, to make the argument of its constructor.
  // Values in extra are inserted last and replace those of the same key, so a test can change the
  // role or add a stored preference.
  static Options options(const QVariantMap& extra) {
    Options options;
    options.session = {{"rule", "0"}, {"username", "Sara Ali"}, {"email", "rep@zorv.demo"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) options.session.insert(it.key(), it.value());
    return options;
  }
  platform::Preferences* prefs() { return &preferences(); }
  // Looked up afresh on each call, since switching the mode rebuilds the tab and a kept pointer
  // would dangle. It can be null while that goes on.
  MorePage* tab() { return page()->findChild<MorePage*>(); }
  // The qualified name is needed: this method hides the base class template of the same name.
  HomePageCon* controller() { return ScreenFixture::controller<HomePageCon>(); }
  void tapRow(const char* name) {
    QWidget* row = tab()->findChild<QWidget*>(name);
    // Leaves this helper only. When the row is missing the failure is recorded, but the calling
    // test continues with its next line.
    QVERIFY2(row, name);
    QTest::mouseClick(row, Qt::LeftButton);
  }
};

void choose(platform::SearchableDropdownBase* dropdown, const QString& text) {
  QVERIFY2(chooseInDropdown(dropdown, text), qPrintable("no item " + text));
}

// The text is taken by value because a coroutine keeps its parameters while it is suspended, and a
// reference could outlive the caller's string. The channels are passed by pointer and have to live
// until the task ends.
QCoro::Task<QVariant> share(engine::Channels* channels, QString text) {
  const QVariant arguments = QVariantMap{{QStringLiteral("text"), text}};
  const QString method = QStringLiteral("share");
  const engine::ChannelResult result =
      co_await channels->call(engine::plugin_channels::kShare, method, arguments);
  // An error comes back as its code, so a comparison with true or false fails and shows that code.
  co_return result.ok ? result.value : QVariant(result.errorCode);
}

CustomDropMenu* menu(QWidget* dialog, const char* name) { return dialog->findChild<CustomDropMenu*>(name); }
}  // namespace

class TestSettings : public QObject {
  Q_OBJECT
 private slots:
  void aboutCardAndRows();
  void rowTitlesInTheLargeTitleColour_data();
  void rowTitlesInTheLargeTitleColour();
  void fitsAtTheMinimumSize();
  void tabFollowsTheReadingOrder();
  void focusedControlShowsIt();
  void theRingIsForTheKeyboardOnly();
  void theStyleDrawsNoSecondFrame_data();
  void theStyleDrawsNoSecondFrame();
  void settingsDialogDefaults();
  void settingsDialogWrites();
  void aSettingThatCannotBeSavedSaysSo();
  void storedColourShown_data();
  void storedColourShown();
  void shareHandsOverTheText();
  void sharePluginMailsOrCopies();
  void contactNeedsAType();
  void contactPostsAndThanks();
  void contactFailureKeepsTheDialog();
  void aboutOpensOnTop();
  void modeSwitchToggles();
  void signOutClearsTheSession();
  void signOutDeclined();
  void signOutThatCannotBeSavedSaysSo();
};

void TestSettings::aboutCardAndRows() {
  Settings s;
  QVERIFY(s.tab());
  QStringList labels;
  for (auto* label : s.tab()->findChild<QWidget*>("aboutCard")->findChildren<QLabel*>())
    labels << label->text();
  // Looks for the texts anywhere in the card and in any order; the layout is not part of this
  // check.
  for (const char* text : {"Name", "Velmora", "Description", "Effortless Reporting System", "Powerd by",
                           "Talvessin", "Version", "1.3.6"})
    QVERIFY2(labels.contains(text), text);
  for (const char* row :
       {"rowChangeMode", "rowChangeDatabaseTime", "rowShare", "rowContactUs", "rowAbout", "rowLogOut"})
    QVERIFY2(s.tab()->findChild<QWidget*>(row), row);
  QStringList subtitle;
  for (auto* label : s.tab()->findChild<QWidget*>("rowChangeDatabaseTime")->findChildren<QLabel*>())
    subtitle << label->text();
  QVERIFY(
      subtitle.contains("Change the the colors of time after.\nDefault is 12:00 AM\nDefault is Next Day"));
}

void TestSettings::rowTitlesInTheLargeTitleColour_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

// The six rows in their order, each with its title; the titles of the rows and of the About card in
// the theme's large-title colour (white in the dark mode), as drawn.
void TestSettings::rowTitlesInTheLargeTitleColour() {
  QFETCH(bool, dark);
  // The mode is among the stored preferences before the application starts, so the tab is built in
  // it and no switch takes place.
  Settings s({{"isDarkMode", dark}});
  const QList<std::pair<const char*, QString>> rows{{"rowChangeMode", "Change Mode"},
                                                    {"rowChangeDatabaseTime", "Change Database Time"},
                                                    {"rowShare", "Share the Velmora"},
                                                    {"rowContactUs", "Contact Us"},
                                                    {"rowAbout", "About"},
                                                    {"rowLogOut", "Log Out"}};
  int lastY = -1;
  // The light colour is black at an alpha of 0xDD, or 221 of 255. Over white that gives a grey of
  // 255 - 221 = 34, which is why the limit for drawn ink below is 60 and not 0.
  const QColor title = dark ? QColor(Qt::white) : QColor(0, 0, 0, 0xDD);
  QList<QLabel*> titles;
  for (const auto& [name, text] : rows) {
    QWidget* row = s.tab()->findChild<QWidget*>(name);
    QVERIFY2(row, name);
    // The first row is compared with -1, so it may lie at the very top. The positions can be
    // compared because the rows are siblings in one column.
    QVERIFY2(row->y() > lastY, name);  // in this order, top to bottom
    lastY = row->y();
    auto* label = row->findChild<QLabel*>("customListTile2Title");
    QVERIFY2(label, name);
    QCOMPARE(label->text(), text);
    titles << label;
  }
  titles << s.tab()->findChild<QWidget*>("aboutCard")->findChildren<QLabel*>("customListTileTitle");
  // Six row titles and four in the About card: name, description, maker and version.
  QCOMPARE(titles.size(), 10);
  // Taken once, of the tab alone, so the labels' positions are mapped to the tab and not to the
  // window.
  const QImage tab = s.tab()->grab().toImage();
  for (QLabel* label : titles) {
    // The palette tells what colour was set and the pixels below what came out; a style sheet
    // could paint another colour while the palette still looks right.
    QCOMPARE(label->palette().color(QPalette::WindowText), title);
    // The darkest (light mode) or lightest (dark mode) pixel of the drawn title is its ink.
    const QRect area(label->mapTo(s.tab(), QPoint(0, 0)), label->size());
    // Starts at the far end of the scale, so the first pixel replaces it: in light mode the search
    // goes down from 255, in dark mode up from 0. Smoothed edges lie between ink and ground, so
    // only the extreme counts.
    int best = dark ? 0 : 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) {
        const int grey = qGray(tab.pixel(x, y));
        best = dark ? qMax(best, grey) : qMin(best, grey);
      }
    QVERIFY2(dark ? best > 240 : best < 60, qPrintable(label->text() + QString::number(best)));
  }
}

// The window goes no smaller than the size at which every screen fits; there, the Settings cards fit
// the width and only scroll up and down.
void TestSettings::fitsAtTheMinimumSize() {
  Settings s;
  s.app->window().resize(300, 400);
  // The request for 300 by 400 is below the minimum, so the window has to stop at kMinimumSize.
  // The next line waits for the tab to be laid out at that width before anything is measured.
  QTRY_COMPARE(s.app->window().size(), engine::EngineView::kMinimumSize);
  QTRY_COMPARE(s.tab()->width(), s.tab()->parentWidget()->width());
  auto* scroll = s.app->router().currentPage()->findChild<QScrollArea*>("pullToRefreshScroll");
  QVERIFY(scroll);
  // A scroll bar whose maximum is 0 has nowhere to go, so the content is no wider than the
  // viewport.
  QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
  for (const char* row : {"rowChangeMode", "rowChangeDatabaseTime", "rowShare", "rowLogOut"}) {
    QWidget* card = s.tab()->findChild<QWidget*>(row);
    // right() is the last column inside the card, so in a viewport 400 wide it may be 399 at most;
    // hence strictly less.
    QVERIFY2(card->geometry().right() < scroll->viewport()->width(), row);
  }
}

// From the bell of the app bar, Tab goes down the rows and then along the bottom bar.
void TestSettings::tabFollowsTheReadingOrder() {
  Settings s;
  QWidget* bell = s.app->router().currentPage()->findChild<QWidget*>("homeBell");
  QVERIFY(bell);
  QStringList order;
  QWidget* next = bell;
  // Eleven stops: the six rows and the five items of the bottom bar.
  for (int i = 0; i < 11; ++i) {
    // The focus chain holds widgets that Tab passes over, so this skips the hidden and disabled
    // ones, those that do not take focus by Tab, and those that hand it on to a proxy. The chain
    // is a ring, and stopping at the bell keeps the loop from running forever when nothing
    // qualifies.
    do next = next->nextInFocusChain();
    while (next != bell && !(next->isVisibleTo(&s.app->window()) && next->isEnabled() &&
                             (next->focusPolicy() & Qt::TabFocus) && !next->focusProxy()));
    order << next->objectName();
  }
  QCOMPARE(order,
           (QStringList{"rowChangeMode", "rowChangeDatabaseTime", "rowShare", "rowContactUs", "rowAbout",
                        "rowLogOut", "tabHome", "tabProfile", "tabReport", "tabSearch", "tabSettings"}));
}

// A focused row is outlined by the focus ring, which follows the focus to the next control.
void TestSettings::focusedControlShowsIt() {
  Settings s;
  // A widget gets the focus in earnest only in an active window, so this has to succeed before
  // setFocus means anything.
  s.app->window().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&s.app->window()));
  QWidget* row = s.tab()->findChild<QWidget*>("rowShare");
  // The reason matters: the ring answers to focus given by the keyboard, and with a mouse reason
  // it would stay hidden.
  row->setFocus(Qt::TabFocusReason);
  auto* ring = platform::FocusRing::instance();
  QVERIFY(ring);
  QTRY_VERIFY(ring->isVisible());
  QCOMPARE(ring->widget(), row);
  QVERIFY(ring->geometry().contains(row->geometry()));
  // Drawn: the middle of the ring's top edge is the ring's colour, on the page above the row.
  QTRY_VERIFY(!s.app->router().view()->transition());  // the page's fade is over
  const QImage picture = s.app->window().grab().toImage();
  // One pixel below the ring's upper border and halfway along, which lies on the line itself.
  // While the page is still fading in, this pixel would be a blend, so the transition has to be
  // over first.
  const QPoint edge = ring->mapTo(&s.app->window(), QPoint(ring->width() / 2, 1));
  QCOMPARE(picture.pixelColor(edge).rgb(), ring->color().rgb());
  // On to the next row.
  QTest::keyClick(row, Qt::Key_Tab);
  QTRY_COMPARE(ring->widget(), s.tab()->findChild<QWidget*>("rowContactUs"));
}

// A click gives the focus without a ring; the keyboard brings it back, round around a round button.
void TestSettings::theRingIsForTheKeyboardOnly() {
  Settings s;
  s.app->window().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&s.app->window()));
  QTRY_VERIFY(!s.app->router().view()->transition());
  auto* bell = s.app->router().currentPage()->findChild<QWidget*>("homeBell");
  QWidget* row = s.tab()->findChild<QWidget*>("rowChangeMode");
  QVERIFY(bell && row);
  // Pressed, and let go outside it (no click: nothing opens).
  const auto pressOnly = [&s](QWidget* widget) {
    QTest::mousePress(widget, Qt::LeftButton, {}, widget->rect().center());
    QTest::mouseRelease(&s.app->window(), Qt::LeftButton, {}, QPoint(2, s.app->window().height() - 2));
  };
  pressOnly(row);
  QTRY_COMPARE(QApplication::focusWidget(), row);
  auto* ring = platform::FocusRing::instance();
  // The ring may not exist yet if no keyboard focus has come so far, which is why null passes here
  // and the instance is asked for again after the key press.
  QVERIFY(!ring || !ring->shownAround());
  // The bell comes just before the first row in the focus chain, so going backwards from that row
  // lands on it.
  QTest::keyClick(row, Qt::Key_Backtab);
  ring = platform::FocusRing::instance();
  QVERIFY(ring);
  QTRY_COMPARE(ring->shownAround(), bell);
  // Round: the middle of its top edge is drawn; a fifth of the way along, where the top edge of a
  // rounded square still runs, it is not.
  QVERIFY(ring->width() >= 30);
  const QImage picture = s.app->window().grab().toImage();
  const QPoint top = ring->mapTo(&s.app->window(), QPoint(ring->width() / 2, 1));
  // With a width of 30 this point is (6, 1) and the centre (15, 15): 9 across and 14 up, about
  // 16.6 away, so outside a circle of radius 15. On a rounded square the top edge would still pass
  // here. Hence the least width asked for above.
  const QPoint corner = ring->mapTo(&s.app->window(), QPoint(ring->width() / 5, 1));
  QCOMPARE(picture.pixelColor(top).rgb(), ring->color().rgb());
  QVERIFY(picture.pixelColor(corner).rgb() != ring->color().rgb());
  // Whole: drawn at the middle of its sides and where it curves, too.
  const auto drawnNear = [&](QPointF at) {
    const QPoint middle = ring->mapTo(&s.app->window(), at.toPoint());
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy)
        if (picture.pixelColor(middle + QPoint(dx, dy)).rgb() == ring->color().rgb()) return true;
    return false;
  };
  const QPointF centre(ring->width() / 2.0, ring->height() / 2.0);
  // Half the shorter side less one pixel, which brings the point from the widget's border onto the
  // line: 14 for a ring of 30.
  const qreal radius = qMin(ring->width(), ring->height()) / 2.0 - 1;
  // Directions of length 1, the diagonals with 0.7071, the sine of 45 degrees. Straight up is left
  // out, as that point was compared above.
  for (const QPointF way : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, 1), QPointF(-0.7071, -0.7071),
                            QPointF(0.7071, -0.7071), QPointF(-0.7071, 0.7071), QPointF(0.7071, 0.7071)})
    QVERIFY2(drawnNear(centre + way * radius), qPrintable(QStringLiteral("%1,%2").arg(way.x()).arg(way.y())));
  // Kept for looking at by eye; a picture that cannot be written fails the test too.
  QVERIFY(picture.save(picturePath("focus-ring-round.png")));
  // Tab brings the ring to the row that showed none after the mouse press, so it is the way of
  // getting there that decides, not the control.
  QTest::keyClick(bell, Qt::Key_Tab);
  QTRY_COMPARE(ring->shownAround(), row);
  // A click elsewhere hides it again.
  pressOnly(s.tab()->findChild<QWidget*>("rowAbout"));
  QTRY_VERIFY(!ring->shownAround());
}

void TestSettings::theStyleDrawsNoSecondFrame_data() {
  QTest::addColumn<bool>("inAList");
  QTest::newRow("a button") << false;
  QTest::newRow("a list's current row") << true;
}

// The focus ring is the one frame of a focused control: the style draws none of its own inside
// it, but for the current row of a list, which only it marks.
void TestSettings::theStyleDrawsNoSecondFrame() {
  QFETCH(bool, inAList);
  // Not used again below. It is there for the running application, whose style does the drawing.
  Settings s;
  QPushButton button(QStringLiteral("OK"));
  QListView list;
  QWidget* widget = inAList ? static_cast<QWidget*>(&list) : &button;
  QImage picture(80, 30, QImage::Format_ARGB32);
  picture.fill(Qt::white);
  QStyleOptionFocusRect option;
  // Fills the option from the widget, its rectangle and state included, so the test's own
  // rectangle and flags have to be set after it. Both flags together say that the focus came by
  // the keyboard, the case in which a style would draw a frame.
  option.initFrom(widget);
  option.rect = QRect(4, 4, 72, 22);
  option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
  {
    // The inner braces end the painter before the picture is compared; an image should not be read
    // while it is still being painted on.
    QPainter painter(&picture);
    QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, widget);
  }
  QImage blank(picture.size(), picture.format());
  blank.fill(Qt::white);
  // Different from an empty picture means that something was drawn: expected for the list, not for
  // the button.
  QCOMPARE(picture != blank, inAList);
}

void TestSettings::settingsDialogDefaults() {
  Settings s;
  QStringList written;
  // Notes the key of each preference that changes while the dialog is open, to show at the end
  // that looking at the defaults does not store them.
  QObject::connect(s.prefs(), &platform::Preferences::changed, s.prefs(),
                   [&](const QString& key) { written << key; });
  s.tapRow("rowChangeDatabaseTime");
  QCOMPARE(s.probe->dialogTitles(), QStringList{"Change Database Time"});
  QWidget* dialog = s.dialog();
  // Nothing is stored for these three yet, so the menus show what the application falls back to.
  QCOMPARE(menu(dialog, "settingsDayMenu")->selectedItem(), QVariant("Next Day"));
  QCOMPARE(menu(dialog, "settingsHourMenu")->selectedItem(), QVariant("12:00"));
  QCOMPARE(menu(dialog, "settingsColorMenu")->selectedItem(), QVariant("Red"));
  QVERIFY(s.probe->pressDialogButton("settingsClose"));
  QTRY_COMPARE(s.probe->dialogTitles(), QStringList());
  QCOMPARE(written, QStringList());
}

void TestSettings::settingsDialogWrites() {
  Settings s;
  s.tapRow("rowChangeDatabaseTime");
  QWidget* dialog = s.dialog();
  choose(menu(dialog, "settingsDayMenu"), "Same Day");
  // The choice is stored at once, without a button to confirm it. The day is kept as a number: 0
  // for the same day, 1 for the next.
  QCOMPARE(s.prefs()->getInt("day"), std::optional<qint64>(0));
  choose(menu(dialog, "settingsHourMenu"), "07:00");
  // The hour is kept as a plain number, so "07:00" becomes 7 and has to be padded again when the
  // dialog shows it.
  QCOMPARE(s.prefs()->getInt("hours"), std::optional<qint64>(7));
  choose(menu(dialog, "settingsColorMenu"), "Blue");
  // The colour with its alpha in the top byte, 4280391411 as a number. That is more than a signed
  // 32-bit integer holds, so it is read as 64 bits.
  QCOMPARE(s.prefs()->getInt("color"), std::optional<qint64>(0xFF2196F3));
  // Opened again, the dialog shows what was chosen.
  QVERIFY(s.probe->pressDialogButton("settingsClose"));
  QTRY_COMPARE(s.probe->dialogTitles(), QStringList());
  s.tapRow("rowChangeDatabaseTime");
  QCOMPARE(menu(s.dialog(), "settingsDayMenu")->selectedItem(), QVariant("Same Day"));
  QCOMPARE(menu(s.dialog(), "settingsHourMenu")->selectedItem(), QVariant("07:00"));
  QCOMPARE(menu(s.dialog(), "settingsColorMenu")->selectedItem(), QVariant("Blue"));
}

void TestSettings::aSettingThatCannotBeSavedSaysSo() {
  // A path that cannot become a file fails the write even for root.
  Settings s;
  const QString path = s.app->testEngine().preferencesFile();
  QVERIFY(QFile::remove(path));
  // Makes a folder where the file was, with another folder inside. A file cannot be written over a
  // folder that is not empty, nor renamed onto it.
  QVERIFY(QDir().mkpath(path + "/kept"));
  s.tapRow("rowChangeDatabaseTime");
  choose(menu(s.dialog(), "settingsDayMenu"), "Same Day");
  QTRY_COMPARE(s.probe->toldDialogs(),
               QStringList{"Attention !!|The setting could not be saved on this device. Please try again."});
  // It reads back as it was.
  QCOMPARE(s.controller()->lateEntryDay(), qint64(1));
}

void TestSettings::storedColourShown_data() {
  QTest::addColumn<qint64>("stored");
  QTest::addColumn<QString>("shown");
  QTest::newRow("purple") << qint64(0xFF9C27B0) << "Purple";
  // Black is not among the menu's colours, so the dialog falls back to Red, the same as when
  // nothing is stored.
  QTest::newRow("no option") << qint64(0xFF000000) << "Red";
}

void TestSettings::storedColourShown() {
  QFETCH(qint64, stored);
  QFETCH(QString, shown);
  Settings s({{"color", stored}});
  s.tapRow("rowChangeDatabaseTime");
  QCOMPARE(menu(s.dialog(), "settingsColorMenu")->selectedItem(), QVariant(shown));
}

void TestSettings::shareHandsOverTheText() {
  Settings s;
  QVariantList calls;
  // Takes the place of the share handler for this test. It keeps the method and its arguments and
  // answers straight away, so the caller is not left waiting for a reply.
  s.app->testEngine().channels().setHandler(
      engine::plugin_channels::kShare,
      [&](const QString& method, const QVariant& arguments, const engine::ChannelReply& reply) {
        calls.append(QVariant(QVariantList{method, arguments}));
        reply.success();
      });
  s.tapRow("rowShare");
  QTRY_COMPARE(calls.size(), 1);
  QCOMPARE(calls.first().toList().at(0).toString(), QStringLiteral("share"));
  QCOMPARE(
      calls.first().toList().at(1).toMap().value("text").toString(),
      QStringLiteral("Velmora is Effortless Reporting System\nDownload it and enjoy the benefits of all its "
                     "features.\n\nhttps://velmora.example"));
  // Without a share facility nothing changes.
  s.app->testEngine().channels().setHandler(engine::plugin_channels::kShare, {});
  s.tapRow("rowShare");
  QVERIFY(runPosted());  // the channel's "no handler" has come back by now
  QCOMPARE(s.probe->dialogTitles(), QStringList());
}

void TestSettings::sharePluginMailsOrCopies() {
  // Chosen for what a mail link has to escape: a bare "&" would end the body early, and the equals
  // sign, the percent sign, the line break and the Arabic letters have to come through unchanged
  // as well.
  const QString text = QStringLiteral("A & B = 1+1\nسطر ثانٍ 100%");
  QList<QUrl> opened;
  // The opener below holds this by reference, so changing it later changes what the same
  // registered plugin meets.
  bool composer = true;
  engine::Channels channels;
  SharePlugin::registerWith(channels, &channels, [&](const QUrl& url) {
    opened << url;
    return composer;
  });
  // True means that the mail program took the link; the clipboard is the answer when it did not.
  QCOMPARE(await(share(&channels, text)), QVariant(true));
  QCOMPARE(opened.size(), 1);
  QCOMPARE(opened.first().scheme(), QStringLiteral("mailto"));
  const QUrlQuery query(opened.first());
  // Fully decoded, so the comparison is with the text as the user would see it. QUrlQuery leaves a
  // plus sign as it is and does not turn it into a space.
  QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("Velmora"));
  QCOMPARE(query.queryItemValue("body", QUrl::FullyDecoded), text);

  // No composer: the text goes to the clipboard.
  composer = false;
  // False is a proper result and not an error: share() would have given an error code as text in
  // that case.
  QCOMPARE(await(share(&channels, text)), QVariant(false));
  QCOMPARE(QGuiApplication::clipboard()->text(), text);
}

void TestSettings::contactNeedsAType() {
  Settings s;
  s.tapRow("rowContactUs");
  QCOMPARE(s.probe->dialogTitles(), QStringList{"Contact Us"});
  CustomDropMenu* type = menu(s.dialog(), "contactTypeMenu");
  // The dialog carries a graphics effect while it enters. Measuring the field before that is over
  // could record a height that is still changing, and the comparison at the end would then mean
  // nothing.
  QTRY_VERIFY(!s.dialog()->graphicsEffect());  // entered: at its full size
  QTRY_VERIFY(type->field()->height() >= type->field()->sizeHint().height());
  const int fieldHeight = type->field()->height();
  QVERIFY(s.probe->pressDialogButton("contactSend"));
  // The notice opens above the form and does not replace it, so what the user has filled in is
  // still there.
  QTRY_COMPARE(s.probe->dialogTitles(), (QStringList{"Contact Us", "Attention !!"}));
  QCOMPARE(s.probe->topDialog()->text, QStringLiteral("You have forgotten some requirements."));
  QCOMPARE(s.backend.count(kContact), 0);
  // The message under the dropdown grows the dialog; the dropdown keeps its height.
  QVERIFY(type->findChild<QLabel*>("dropdownError")->isVisibleTo(type));
  QTRY_COMPARE(type->field()->height(), fieldHeight);
}

void TestSettings::contactPostsAndThanks() {
  Settings s;
  s.backend.script(kContact, ScriptedReply::json(R"({"status":"success"})"));
  s.tapRow("rowContactUs");
  choose(menu(s.dialog(), "contactTypeMenu"), "Issue Report");
  auto* message = s.dialog()->findChild<CustomTextFormField*>("contactMessageField");
  QTest::keyClicks(message->editor(), "The map does not load");
  QVERIFY(s.probe->pressDialogButton("contactSend"));
  QTRY_COMPARE(s.probe->dialogTitles(), QStringList{"Success"});
  QCOMPARE(s.probe->topDialog()->text, QStringLiteral("The issue report has been sent successfully."));
  // Compared as a list of pairs, so order and repetition count too. The name "Sara Ali" is sent as
  // its first word and the chosen "Issue Report" in small letters; the user's id comes from the
  // fixture, as this session does not set one.
  QCOMPARE(s.backend.requestsTo(kContact).first().fields,
           (QList<QPair<QString, QString>>{{"dbName", "zorv"},
                                           {"toEmail", "rep@zorv.demo"},
                                           {"message", "The map does not load"},
                                           {"userID", "17"},
                                           {"userName", "Sara"},
                                           {"type", "issue report"}}));
  // Both inputs are emptied after a success, so the next message does not start with the old one.
  QCOMPARE(s.controller()->messageController.text(), QString());
  QCOMPARE(s.controller()->messageTypeController.text(), QString());
}

void TestSettings::contactFailureKeepsTheDialog() {
  Settings s;
  s.backend.script(kContact, ScriptedReply::json(R"({"status":"fail"})"));
  s.tapRow("rowContactUs");
  choose(menu(s.dialog(), "contactTypeMenu"), "Feedback");
  QVERIFY(s.probe->pressDialogButton("contactSend"));
  QTRY_COMPARE(s.backend.count(kContact), 1);
  // The request has been counted, but its answer may still be on the way. Without this wait the
  // checks below could pass before the failure was handled.
  QVERIFY(waitForQuietNetwork(s.host()));
  QCOMPARE(s.probe->dialogTitles(), QStringList{"Contact Us"});
  // The choice is kept for another try, unlike after a success.
  QCOMPARE(s.controller()->messageTypeController.text(), QStringLiteral("Feedback"));
  // The message was left empty and still went out: the form insists on a type and not on a text.
  QCOMPARE(s.backend.requestsTo(kContact).first().field("message"), QString(""));
}

void TestSettings::aboutOpensOnTop() {
  Settings s;
  s.tapRow("rowAbout");
  // The page lies above home and does not replace it, which is what lets the back gesture return
  // there.
  QCOMPARE(s.app->router().stackNames(), (QStringList{"/home", "/AboutNew"}));
  QStringList texts;
  for (auto* label : s.app->router().currentPage()->findChildren<QLabel*>()) texts << label->text();
  for (const char* text :
       {"Key Features:", "Effortless Reporting", "Sync Across Devices", "Powered by Talvessin"})
    QVERIFY2(texts.contains(text), text);
  s.app->router().backGesture();
  QTRY_COMPARE(s.app->router().stackNames(), QStringList{"/home"});
}

void TestSettings::modeSwitchToggles() {
  Settings s;
  auto* theme = s.app->host().registry().find<ThemeController>();
  QVERIFY(!theme->isDark());
  s.tapRow("rowChangeMode");
  QVERIFY(theme->isDark());
  // The switch is stored at once as well as shown, so it holds for the next start.
  QCOMPARE(s.prefs()->getBool("isDarkMode"), std::optional<bool>(true));
  // The glyph in front of the row: its first label.
  const auto leading = [&s]() -> QString {
    QWidget* row = s.tab() ? s.tab()->findChild<QWidget*>("rowChangeMode") : nullptr;
    const QList<QLabel*> labels = row ? row->findChildren<QLabel*>() : QList<QLabel*>();
    return labels.isEmpty() ? QString() : labels.first()->text();
  };
  // The tab is rebuilt with the sun in front of the row; switched back, with the moon.
  QTRY_COMPARE(leading(), AppIcons::glyph(AppIcons::kLightMode));
  s.tapRow("rowChangeMode");
  QVERIFY(!theme->isDark());
  QTRY_COMPARE(leading(), AppIcons::glyph(AppIcons::kDarkMode));
}

void TestSettings::signOutClearsTheSession() {
  Settings s;
  platform::BoxStore* boxes = s.app->host().registry().find<MyService>()->boxStore();
  const QStringList cleared{"MyBox",         "item",         "notifications", "userBox",
                            "drugStoreName", "pharmacyName", "DrNameBox"};
  const QStringList kept{"notesbox", "task", "planBox"};
  // Something is put into each box first, so an empty one afterwards was emptied by the sign-out
  // and one with content was truly spared.
  for (const QString& name : cleared + kept) boxes->openBox(name)->put("k", QString("v"));
  // A setting rather than a part of the session; it has to go too, since no key at all may be left
  // at the end.
  s.prefs()->setInt("day", 0);
  // A document this user opened, and one an older build kept for whoever was signed in.
  const QDir documents(s.app->testEngine().documentsFolder());
  // One path belongs to the user with id 17 and one lies directly in the downloads folder.
  // Removing just the user's own folder would leave the second behind.
  for (const char* file : {"downloads/zorv/17/invoice_1.pdf", "downloads/feedback_2.pdf"}) {
    QVERIFY(documents.mkpath(QFileInfo(documents.filePath(file)).path()));
    QFile pdf(documents.filePath(file));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
  }
  s.tapRow("rowLogOut");
  QCOMPARE(s.probe->dialogTitles(), QStringList{"Are you sure to sign-out"});
  QCOMPARE(s.dialog()->findChild<QPushButton*>("dialogLeftButton")->text(), QStringLiteral("Yes"));
  QVERIFY(s.probe->pressDialogButton("dialogLeftButton"));
  // Home is gone from the stack, so there is no way back into the session that ended.
  QTRY_COMPARE(s.app->router().stackNames(), QStringList{"/SignIn"});
  QCOMPARE(s.prefs()->keys(), QStringList());
  for (const QString& name : cleared) QVERIFY2(boxes->openBox(name)->isEmpty(), qPrintable(name));
  for (const QString& name : kept) QVERIFY2(!boxes->openBox(name)->isEmpty(), qPrintable(name));
  // The files may be removed after the sign-in page has appeared, so this waits instead of asking
  // once.
  QTRY_VERIFY(!documents.exists("downloads"));
}

void TestSettings::signOutDeclined() {
  Settings s;
  s.tapRow("rowLogOut");
  auto* no = s.dialog()->findChild<QPushButton*>("dialogRightButton");
  QVERIFY(no);
  QCOMPARE(no->text(), QStringLiteral("No"));
  QTest::mouseClick(no, Qt::LeftButton);
  QTRY_COMPARE(s.probe->dialogTitles(), QStringList());
  QCOMPARE(s.app->router().stackNames(), QStringList{"/home"});
  // The key is spelled this way in the stored preferences, so it has to be written the same here.
  QCOMPARE(s.prefs()->getBool("logedIn"), std::optional<bool>(true));
}

void TestSettings::signOutThatCannotBeSavedSaysSo() {
  // A configuration folder that cannot take the file: a path that cannot become a file fails the
  // write even for root, for whom a read-only folder is still writable.
  Settings s;
  platform::BoxStore* boxes = s.app->host().registry().find<MyService>()->boxStore();
  // Gives the box something to lose, for the check that the failed sign-out did not empty it.
  boxes->openBox("MyBox")->put("k", QString("v"));
  const QString path = s.app->testEngine().preferencesFile();
  QVERIFY(QFile::remove(path));
  // The same trick as in aSettingThatCannotBeSavedSaysSo: a folder with content takes the file's
  // place, so clearing the preferences cannot be saved.
  QVERIFY(QDir().mkpath(path + "/kept"));
  s.tapRow("rowLogOut");
  QVERIFY(s.probe->pressDialogButton("dialogLeftButton"));
  // The question has closed and the notice is the one dialog left. Its title also stands in the
  // router's stack, after "dialog:".
  QTRY_COMPARE(s.probe->dialogTitles(), QStringList{"Attention !!"});
  QCOMPARE(
      s.probe->topDialog()->text,
      QStringLiteral(
          "The sign-out could not be saved on this device, so you are still signed in. Please try again."));
  // Nothing pretends the session ended: still home, still signed in, the user's boxes as they were.
  QCOMPARE(s.app->router().stackNames(), (QStringList{"/home", "dialog:Attention !!"}));
  QCOMPARE(s.prefs()->getBool("logedIn"), std::optional<bool>(true));
  QCOMPARE(s.prefs()->getString("id"), std::optional<QString>("17"));
  QVERIFY(!boxes->openBox("MyBox")->isEmpty());
  // And the topics stay with the session.
  QTRY_VERIFY(!s.prefs()->getStringList("topicList").value_or(QStringList()).isEmpty());
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
