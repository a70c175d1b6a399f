#include "app_fixture.h"
#include "settle.h"
#include "test_await.h"
#include "test_paths.h"

#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"
#include "model/theme/shared_palette_style.h"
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
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleFactory>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using testing_support::AppFixture;

using testing_support::picturePath;
using testing_support::waitForStillScreen;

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
  void scrollBarsDrawAsFusionDoes_data();
  void scrollBarsDrawAsFusionDoes();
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
    QVERIFY(waitForStillScreen(app.router()));
    const QImage picture = app.window().grab().toImage();
    QVERIFY(picture.save(picturePath(dark ? "theme-dark.png" : "theme-light.png")));
    // The dialog's card is the dark surface or white; the page behind is dimmed.
    QWidget* frame = app.router().openDialogs().last();
    const QPoint inCard = frame->mapTo(&app.window(), QPoint(frame->width() / 2, frame->height() - 8));
    QCOMPARE(picture.pixelColor(inCard), dark ? AppColors::darkSurface() : QColor(Qt::white));
    QCOMPARE(frame->width(), 450);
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

// The application's scroll bars keep their groove as a picture, copied into a window without
// transparency and blended into one with it: either way, first drawn and drawn again from the
// picture, they look as Fusion draws them, in both themes.
void TestTheme::scrollBarsDrawAsFusionDoes_data() {
  QTest::addColumn<QImage::Format>("format");
  QTest::addColumn<bool>("dark");
  QTest::newRow("opaque window, light") << QImage::Format_RGB32 << false;
  QTest::newRow("opaque window, dark") << QImage::Format_RGB32 << true;
  QTest::newRow("translucent window, light") << QImage::Format_ARGB32_Premultiplied << false;
}

void TestTheme::scrollBarsDrawAsFusionDoes() {
  QFETCH(QImage::Format, format);
  QFETCH(bool, dark);
  QPixmapCache::clear();
  QScrollBar bar(Qt::Vertical);
  bar.resize(14, 400);
  bar.setRange(0, 1000);
  bar.setValue(300);
  QPalette palette = bar.palette();
  if (dark) {
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    bar.setPalette(palette);
  }
  const auto drawn = [&](QStyle* style) {
    bar.setStyle(style);
    QImage image(bar.size(), format);
    image.fill(QColor(0xff, 0x00, 0x80));
    bar.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
  };
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  SharedPaletteStyle ours;
  const QImage expected = drawn(fusion.get());
  const QImage first = drawn(&ours);
  const QImage again = drawn(&ours);
  QCOMPARE(first, expected);
  QCOMPARE(again, expected);
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
