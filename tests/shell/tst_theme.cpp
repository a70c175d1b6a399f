#include "app_fixture.h"
#include "test_await.h"
#include "test_paths.h"

#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"
#include "model/theme/theme_services.h"

#include "platform/preferences/preferences.h"
#include "platform/state/router.h"

#include "control/myservice/my_service.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using testing_support::AppFixture;

using testing_support::picturePath;

namespace {
void showSampleScreen(AppFixture& app) {
  app.addPage("/home", [](platform::PageContext&, QWidget* page) {
    auto* layout = new QVBoxLayout(page);
    auto* field = new QLineEdit;
    field->setObjectName("sampleField");
    field->setPlaceholderText("Name of Doctor's");
    layout->addWidget(field);
    layout->addStretch();
  });
  app.router().offAllNamed("/home");
  dialogWithoutBtn(app.host(), "Success", "The report was saved", DialogKind::success);
}
}  // namespace

class TestTheme : public QObject {
  Q_OBJECT
 private slots:
  void lightWhenAbsent();
  void darkWhenStored();
  void toggleTwicePersists();
  void stylesFollowTheMode();
  void picturesInBothModes();
  void pagesDrawnAgainAddNoPictures();
};

void TestTheme::lightWhenAbsent() {
  AppFixture app;
  QVERIFY(!app.host().registry().find<ThemeController>()->isDark());
  QVERIFY(!isDarkModeInForce());
  QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(Qt::white));
  QCOMPARE(app.window().windowTitle(), QStringLiteral("Velmora"));
  QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
}

void TestTheme::darkWhenStored() {
  AppFixture app({1000, 700}, {{"isDarkMode", true}});
  QVERIFY(app.host().registry().find<ThemeController>()->isDark());
  QVERIFY(isDarkModeInForce());
  QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(Qt::black));
}

void TestTheme::toggleTwicePersists() {
  AppFixture app;
  auto* theme = app.host().registry().find<ThemeController>();
  theme->toggleTheme();
  QVERIFY(theme->isDark());
  QVERIFY(isDarkModeInForce());
  {
    platform::Preferences* store = &app.preferences();
    QCOMPARE(store->getBool("isDarkMode"), std::optional<bool>(true));
  }
  theme->toggleTheme();
  QVERIFY(!theme->isDark());
  QVERIFY(!isDarkModeInForce());
  QCOMPARE(app.preferences().getBool("isDarkMode"), std::optional<bool>(false));
  // What was written reaches the file: a new start reads it.
  QTRY_VERIFY(QFile(app.testEngine().preferencesFile()).exists());
  QFile file(app.testEngine().preferencesFile());
  QVERIFY(file.open(QIODevice::ReadOnly));
  QVERIFY(file.readAll().contains("\"isDarkMode\":false"));
}

void TestTheme::stylesFollowTheMode() {
  AppTheme::apply(AppTheme::lightMode());
  QCOMPARE(fontStyle15Bold().color, QColor(Qt::black));
  QCOMPARE(fontStyle16TextField().color, QColor(Qt::black));
  AppTheme::apply(AppTheme::darkMode());
  QCOMPARE(fontStyle15Bold().color, AppColors::accent());
  QCOMPARE(fontStyle16TextField().color, QColor(Qt::white));
  QCOMPARE(fontStyle20w500().font.weight(), QFont::Bold);
  QCOMPARE(fontStyle20w500Black().font.weight(), QFont::Bold);
  QCOMPARE(fontStyle20w500Black().color, QColor(Qt::black));
  QCOMPARE(fontStyleForError().color, QColor::fromRgba(0xFFF81100));
  QCOMPARE(fontStyleForError().font.pixelSize(), 13);
  QCOMPARE(fontStyleForAppbar().font.letterSpacing(), 1.0);
  QVERIFY(fontStyleDefault().font.families().contains("Noto Sans"));
  AppTheme::apply(AppTheme::lightMode());
}

void TestTheme::picturesInBothModes() {
  for (const bool dark : {false, true}) {
    AppFixture app({800, 600}, {{"isDarkMode", dark}});
    showSampleScreen(app);
    QTRY_VERIFY(!app.router().openDialogs().isEmpty());
    // The dialog's card is the dark surface or white once it has entered; the page behind is dimmed.
    QWidget* frame = app.router().openDialogs().last();
    QTRY_COMPARE(frame->width(), 450);
    const QPoint inCard = frame->mapTo(&app.window(), QPoint(frame->width() / 2, frame->height() - 8));
    QTRY_COMPARE(app.window().grab().toImage().pixelColor(inCard),
                 dark ? AppColors::darkSurface() : QColor(Qt::white));
    QVERIFY(app.window().grab().toImage().save(picturePath(dark ? "theme-dark.png" : "theme-light.png")));
  }
}

namespace {
// A page of a table and buttons, under a style sheet of its own as every page's parts are: its
// widgets have palettes of their own, of the theme's colours.
QWidget* tablePage() {
  auto* page = new QWidget;
  page->setObjectName("tablePage");
  page->setStyleSheet("#tablePage { background: white; }");
  auto* layout = new QVBoxLayout(page);
  auto* model = new QStandardItemModel(3, 5, page);
  model->setHorizontalHeaderLabels({"Date", "Doctor", "Class", "Speciality", "Region"});
  auto* table = new QTableView;
  table->setModel(model);
  layout->addWidget(table);
  layout->addWidget(new QPushButton("Add"));
  layout->addWidget(new QComboBox);
  page->resize(700, 300);
  return page;
}
}  // namespace

// What the style draws of a page's headers and buttons is kept once for the theme's colours, not
// once more for each page built: visits of a screen leave nothing behind in the pixmap cache. The
// cache is made small enough that the pictures of 40 pages would push out what it held before.
void TestTheme::pagesDrawnAgainAddNoPictures() {
  AppFixture app;
  const int limit = QPixmapCache::cacheLimit();
  const auto restore = qScopeGuard([limit] { QPixmapCache::setCacheLimit(limit); });
  QPixmapCache::clear();
  QPixmapCache::setCacheLimit(512);  // KiB: about ten of these pages' pictures
  std::unique_ptr<QWidget> first(tablePage());
  first->grab();
  QPixmap sentinel(64, 64);
  sentinel.fill(Qt::red);
  QVERIFY(QPixmapCache::insert("sentinel", sentinel));
  for (int i = 0; i < 40; ++i) {
    std::unique_ptr<QWidget> page(tablePage());
    page->grab();
  }
  QPixmap kept;
  QVERIFY(QPixmapCache::find("sentinel", &kept));
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
