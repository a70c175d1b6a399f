#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class AppHost;
class DurgStoreFormCon;
class InvoiceItemRow;
class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/DrugStoreFormView", "Invoice Upload": the invoice form of DurgStoreFormCon, from top to bottom
// the upload type, the pharmacy, the drug stores (with their numbers, or one store and a period),
// "Bounce Percentage", the pictures, the item rows with their count, the upload's progress and
// "Insert". The app bar's button and the back gesture return to the drug-store home.
//
// Object names: "drugStoreForm", "invoiceTypeMenu", "pharmacySection", "pharmacyMenu",
// "pharmacyLoading", "drugStoreSection", "drugStoresMenu" (a single invoice), "drugStoreMenu" (a
// list), "drugStoreLoading", "invoiceNumbers" with "invoiceNumberField" each, "dateRangeField",
// "bouncePercentageField", "pictureSection" with "pictureButton", "pictureConverting",
// "noPicture", "pdfName", "removePdf", "checkFile"; "itemCountBox", "removeItem", "addItem",
// "itemRows" with each row's InvoiceItemRow, "uploadProgress" with "uploadProgressBar" and
// "uploadPercent", "submitInvoice"; in the pickers' empty lists "pickerMessage" and
// "reloadPharmacies" / "reloadDrugStores".
class DrugStoreFormView : public QWidget {
  Q_OBJECT
 public:
  DrugStoreFormView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  QList<InvoiceItemRow*> rows() const;

 private:
  QWidget* buildForm();
  void refresh();
  void rebuildPharmacy();
  void rebuildDrugStores();
  void rebuildNumbers();
  void rebuildPicture();
  void rebuildRows();
  void refreshProgress();
  void rebuildSubmit();
  QWidget* buildPharmacyPicker();
  QWidget* buildInvoiceStores();
  QWidget* buildListStore();
  QWidget* buildNumbers();
  QWidget* buildPicture();
  QWidget* buildCounter();
  QWidget* buildProgress();
  platform::Section* section(const QString& objectName);

  AppHost& m_host;
  QPointer<DurgStoreFormCon> m_controller;
  platform::Section* m_pharmacy = nullptr;
  platform::Section* m_drugStores = nullptr;
  platform::Section* m_numbers = nullptr;
  platform::Section* m_picture = nullptr;
  platform::Section* m_submit = nullptr;
  QLineEdit* m_count = nullptr;
  QVBoxLayout* m_rows = nullptr;
  QList<QPointer<InvoiceItemRow>> m_rowWidgets;
  QWidget* m_progress = nullptr;
  QProgressBar* m_progressBar = nullptr;
  QLabel* m_percent = nullptr;
};
