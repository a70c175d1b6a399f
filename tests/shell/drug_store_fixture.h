#pragma once

// What the drug-store tests share: a signed-in representative of the firm with the drug-store
// lists scripted, the invoice form opened from the drug-store home, and the hand-made answers of
// the file picker.
#include "screen_fixture.h"
#include "test_await.h"

#include "control/drug_store/durg_store_form_con.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "model/design/customtextformfield.h"
#include "platform/feedback/feedback.h"

#include "platform/widgets/calendar_picker.h"
#include "platform/widgets/searchable_dropdown.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace drug_store_testing {

using namespace testing_support;
using Fields = QList<QPair<QString, QString>>;

inline const char* kItems = "/API2/drug_store/get_items.php";
inline const char* kDrugStores = "/API2/drug_store/get_drugstore_name.php";
inline const char* kPharmacies = "/API2/drug_store/pharmacy_data.php";
inline const char* kInsert = "/API2/drug_store/insert_invoice.php";
inline const char* kInsertList = "/API2/drug_store/insert_invoice_list.php";

inline const QByteArray kSuccess = R"({"status":"success"})";

// Chooses the row shown as `label` once the menu's list has loaded; false when none reads so.
inline bool choose(platform::SearchableDropdownBase* dropdown, const QString& label) {
  if (!dropdown) return false;
  // A widget just added shows on the next turn of the event loop; a hidden one does not open.
  if (!QTest::qWaitFor([dropdown] { return dropdown->isVisible(); })) return false;
  if (!dropdown->isMenuOpen()) dropdown->openMenu();
  QVariant found;
  const bool listed = QTest::qWaitFor([&] {
    for (const QVariant& item : dropdown->shownItems())
      if (dropdown->labelFor(item) == label) {
        found = item;
        return true;
      }
    return false;
  });
  return listed && dropdown->tapItem(found);
}

// The text of the last thing the user was told (snackbars queue: the probe's shown list lags).
inline QString lastTold(const ScreenFixture& f) {
  return f.probe->told().isEmpty() ? QString() : f.probe->told().last().text;
}

// Taps the date-range field `field` of the page on show as the user does, checks that its dialog
// lets only the days from 2025-01-01 to 2030-01-01 be chosen, chooses that whole span and presses
// "OK". The caller checks what the field then shows (after QTest::currentTestFailed()).
inline void chooseTheInvoiceYears(ScreenFixture& f, const QString& field) {
  auto* form = f.find<CustomTextFormField>(field);
  QVERIFY(form);
  QTRY_VERIFY(form->editor()->isVisible());
  QTest::mouseClick(form->editor(), Qt::LeftButton);
  QTRY_VERIFY(!f.router().openDialogs().isEmpty());
  QWidget* dialog = f.router().openDialogs().last();
  auto* picker = dialog->findChild<platform::CalendarPicker*>("calendarPicker");
  QVERIFY(picker);
  QCOMPARE(picker->mode(), platform::CalendarPicker::Range);
  QCOMPARE(picker->minimumDate(), QDate(2025, 1, 1));
  QCOMPARE(picker->maximumDate(), QDate(2030, 1, 1));
  QVERIFY(!picker->selectDate(QDate(2024, 12, 31)));
  QVERIFY(!picker->selectDate(QDate(2030, 1, 2)));
  QVERIFY(picker->selectDate(QDate(2025, 1, 1)));
  QVERIFY(picker->selectDate(QDate(2030, 1, 1)));
  QTest::mouseClick(dialog->findChild<QPushButton*>("dateRangeOk"), Qt::LeftButton);
  QTRY_VERIFY(f.router().openDialogs().isEmpty());
}

// Checks that the page on show heads its column with the picture `picture`, loaded and 250 high,
// above the widget `below`.
inline void headedByPicture(ScreenFixture& f, const QString& picture, const QString& below) {
  auto* label = f.find<QLabel>(picture);
  QVERIFY(label);
  QTRY_VERIFY(label->isVisible());
  QVERIFY(!label->pixmap().isNull());
  QCOMPARE(label->height(), 250);
  QCOMPARE(qRound(label->pixmap().height() / label->pixmap().devicePixelRatio()), 250);
  QWidget* next = f.find(below);
  QVERIFY(next);
  QVERIFY(label->mapTo(f.page(), QPoint(0, label->height())).y() <= next->mapTo(f.page(), QPoint()).y());
}

// A representative of the firm on the invoice form, opened from the drug-store home, with three
// products, two Basra pharmacies and three drug stores on the backend.
struct InvoiceForm : ScreenFixture {
  explicit InvoiceForm(bool dark = false) : ScreenFixture(options(dark)) {
    backend.script(kItems, ScriptedReply::json(R"({"status":"success","data":[)"
                                               R"({"pro_merg":"Velocor 10 mg","pro_price":"1500"},)"
                                               R"({"pro_merg":"Gastrolan 40 mg","pro_price":"1000"},)"
                                               R"({"pro_merg":"Ferrovit drops","pro_price":"0"}]})"));
    backend.script(
        kPharmacies,
        ScriptedReply::json(R"({"status":"success","data":[)"
                            R"({"pharmacy_id":17,"pharmacy_name":"Al Noor","pharmacy_zone":"North /East",)"
                            R"("pharmacy_region":"Ashar"},)"
                            R"({"pharmacy_id":18,"pharmacy_name":"صيدلية الشفاء","pharmacy_zone":"البصرة",)"
                            R"("pharmacy_region":"العشار"}]})"));
    backend.script(kDrugStores,
                   ScriptedReply::json(
                       R"({"status":"success","data":[)"
                       R"({"drugstore_id":5,"drugstore_name":"A","drugstore_zone":"البصرة"},)"
                       R"({"drugstore_id":6,"drugstore_name":"B","drugstore_zone":"البصرة"},)"
                       R"({"drugstore_id":7,"drugstore_name":"مذخر الخليج","drugstore_zone":"البصرة"}]})"));
    openAlone("/DrugStoreHome");
    open("/DrugStoreFormView");
    ready = QTest::qWaitFor([this] { return form() && form()->productNames.size() == 3; });
    backend.clear();
  }
  static Options options(bool dark = false) {
    Options options;
    options.session = {{"username", "Sara Ali"}, {"zone", "البصرة"}, {"rule", "0"}, {"isDarkMode", dark}};
    options.configure = [](AppConfig& config) {
      config.timeQueryTimeoutMs = 30000;
      config.probeTimeoutMs = 30000;
    };
    options.pages = {"/CheckInvoiceView", "/InvoicesView", "/ExportInvoicesView"};
    return options;
  }
  bool ready = false;  // the form is open with its products
  DurgStoreFormCon* form() const { return controller<DurgStoreFormCon>(); }
  template <class T = QWidget>
  QList<T*> all(const QString& name) const {
    return page() ? page()->findChildren<T*>(name) : QList<T*>();
  }

  static QStringList pictures(const QTemporaryDir& folder, const QList<QSize>& sizes) {
    return ScreenFixture::pictures(folder.path(), sizes);
  }

  // Everything the checks ask for, a single invoice: the pharmacy Al Noor, the stores A and B with
  // the numbers 1201 and 77, the percentage 20 and one row of Velocor 10 mg, 10 of them.
  bool fillSingleInvoice() {
    if (!choose(find<platform::SearchableDropdownBase>("pharmacyMenu"), "Al Noor - Ashar")) return false;
    auto* stores = find<platform::SearchableMultiDropdown>("drugStoresMenu");
    stores->openMenu();
    if (!QTest::qWaitFor([stores] { return stores->shownItems().size() == 3; })) return false;
    stores->tapRow(0);
    stores->tapRow(1);
    stores->confirm();
    if (form()->invoiceNumberControllers.size() != 2) return false;
    form()->invoiceNumberControllers[0]->setText("1201");
    form()->invoiceNumberControllers[1]->setText("77");
    form()->bouncePercentageController.setText("20");
    form()->increment();
    if (!choose(find<platform::SearchableDropdownBase>("itemMenu"), "Velocor 10 mg")) return false;
    form()->qtyControllers[0]->setText("10");
    return true;
  }
  bool attachPictures(const QTemporaryDir& folder, int count = 1) {
    QList<QSize> sizes;
    for (int i = 0; i < count; ++i) sizes << QSize(120, 160);
    pickerAnswers(pictures(folder, sizes));
    await(form()->pickImagesAndConvertToPdf(), 30000);
    return form()->pdfFile.has_value() && !form()->isConverting;
  }
};

}  // namespace drug_store_testing
