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
#include <QDir>
#include <QLineEdit>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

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
    QTest::qWait(350);  // let the dialog finish entering
    const QImage picture = app.window().grab().toImage();
    QVERIFY(picture.save(picturePath(dark ? "theme-dark.png" : "theme-light.png")));
    // The dialog's card is the dark surface or white; the page behind is dimmed.
    QWidget* frame = app.router().openDialogs().last();
    const QPoint inCard = frame->mapTo(&app.window(), QPoint(frame->width() / 2, frame->height() - 8));
    QCOMPARE(picture.pixelColor(inCard), dark ? AppColors::darkSurface() : QColor(Qt::white));
    QCOMPARE(frame->width(), 450);
  }
}

QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
