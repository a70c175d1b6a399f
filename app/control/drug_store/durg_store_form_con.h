#pragma once

#include "control/crud/crud.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class AppHost;

// The invoice upload form: an invoice (or a list of invoices) by which drug stores supplied a
// pharmacy, with the bonus goods ("bounce") of each item, sent as one PDF of the invoice's pictures.
//
// Two upload types: "Invoice" names the drug stores with one invoice number each; "List of
// Invoices" names one drug store and, optionally, a period. Switching hides the other type's inputs
// and keeps them; only the chosen type's are checked and sent.
//
// Item rows: every per-row list (`itemRows` .. `hasAlternative`) has `itemCount` entries, entry i
// belonging to row i (shown as row i + 1). A row's bounce (see bounceText) is recomputed when its
// item or alternative is chosen, its box is ticked or unticked, its "Qty" or "Custom Bounce"
// changes, and for every row when "Bounce Percentage" changes.
//
// Submit (uploadBounce), in order, each stop told in a snackbar: the network time (the request's
// timestamp; without it the submit fails); every row's own checks ("Please fill all required
// fields"); the main form ("Please Fill the Requirements"); at least one row ("Please Select the
// Items"); the PDF ("Please Upload an invoice image"); then the upload with its progress. A refusal
// of invoices already uploaded opens "Already Supported", from which they are sent again.
class DurgStoreFormCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit DurgStoreFormCon(AppHost& host, QObject* parent = nullptr);

  QString userID;
  QString userName;

  // Item rows.
  platform::Observable<int> itemCount;
  QList<FormState*> itemRows;  // each row's own form
  QList<TextController*> qtyControllers;
  QList<TextController*> bounceControllers;
  QList<TextController*> customBounceControllers;
  QStringList itemNames;         // "" while none is chosen
  QStringList alternativeNames;  // "" while none is chosen
  QList<bool> hasAlternative;
  QStringList itemTexts;  // rebuilt at each submit

  // The main form.
  FormState formKey;
  TextController bouncePercentageController;
  TextController pharmacyNameController;
  TextController pharmacyIdController;
  TextController pharmacyZoneController;
  TextController drugStoreNameController;           // a list of invoices
  TextController drugStoreIdController;             // a list of invoices
  TextController dateRangeController;               // a list of invoices
  QStringList drugStoreIds;                         // a single invoice: the chosen stores' ids
  QList<QVariantMap> selectedDrugStores;            // a single invoice: {"id", "name", "zone"} each
  QList<TextController*> invoiceNumberControllers;  // one per chosen store, in order
  // Counts the changes of the chosen stores: each change brings new, empty number fields.
  int drugStoreChoice = 0;
  QVariantMap chosenPharmacy;   // as the picker offered it; empty while none is chosen
  QVariantMap chosenDrugStore;  // a list of invoices; empty while none is chosen

  // Reference data.
  QHash<QString, double> productPrices;  // name to price
  QStringList productNames;              // in the order the names first came

  bool isListOfInvoices = false;
  std::optional<QString> pdfFile;  // the path of the combined PDF
  bool isConverting = false;
  bool isRetrying = false;
  platform::Observable<double> uploadProgress;
  bool isLoadingDrugStores = false;
  bool isLoadingPharmacies = false;

  void onInit() override;

  // The products with their prices, from the tenant's list; a refused or unreadable reply changes
  // nothing.
  QCoro::Task<> getProduct();

  void increment();
  void decrement();
  void chooseItem(int row, const QString& name);
  void chooseAlternative(int row, const QString& name);
  void setAlternative(int row, bool ticked);
  void updateBounce(int row);
  // The "Alternative: ..." text a row sends, as the upload joins them.
  QString itemText(int row) const;
  void storeInput();

  void updateTypeOfInvoice(const QString& type);
  void choosePharmacy(const QVariantMap& pharmacy);
  // A single invoice: the whole new choice of stores.
  void chooseDrugStores(const QVariantList& stores);
  // A list of invoices: its one store.
  void chooseDrugStore(const QVariantMap& store);
  // A chosen period: both days as "yyyy-MM-dd"; an incomplete one changes nothing.
  void setDateRange(const QString& first, const QString& last);
  // A single invoice: each chosen store's name, "-" and its number, joined by ", ".
  QString drugStoreText() const;

  // The cached drug stores (pharmacies) whose "name" contains `filter`, as maps; the first search
  // fills an empty cache. Throws when there is still no list to search.
  QCoro::Task<QVariantList> getDrugStoreName(QString filter);
  QCoro::Task<QVariantList> getPharmacyName(QString filter);
  // The reload buttons of the pickers.
  QCoro::Task<> updateDrugStoreFunction();
  QCoro::Task<> updatePharmacyFunction();

  // The submit. Refused while an upload of this form runs.
  QCoro::Task<> uploadBounce(bool bypassCheck = false, bool addNote = false, QString note = QString());

  // The picture button: lets the user pick the invoice's pictures and makes them the PDF.
  QCoro::Task<> pickImagesAndConvertToPdf();
  // Forgets the PDF; its file stays where it was written.
  void removeImage();
  // "Check File": opens the PDF with the desktop's application for it.
  QCoro::Task<> openPdf();
  PickedFile convertFileToPlatformFile(const QString& path) const;

  // "Already Supported": `text` over the "Additional support" box; "Retry" sends the invoice again
  // with `note` (the invoices concerned) and the box's value.
  void showFailureDialog(const QString& text, const QString& note);
  // The dialog's "Retry".
  QCoro::Task<> retry(bool bypassCheck, QString note);

  // The PDF's name: the pharmacy's name, "-", its zone, "-", its id and ".pdf", each space and
  // each "/" turned into "-" (in the id too, so that no name reaches outside its folder).
  static QString invoiceFileName(const QString& name, const QString& zone, const QString& id);

  // The submit under way has ended.
  void finishUpload() { m_uploading = false; }

 private:
  using Self = QPointer<DurgStoreFormCon>;
  static QCoro::Task<> loadProducts(Self self);
  static QCoro::Task<QVariantList> searchCache(Self self, QString box, QString key, QString filter,
                                               bool pharmacies);
  static QCoro::Task<> reload(Self self, bool pharmacies);
  static QCoro::Task<> submit(Self self, bool bypassCheck, bool addNote, QString note);
  static QCoro::Task<> upload(Self self, QString timestamp, bool bypassCheck, bool addNote, QString note);
  static QCoro::Task<> convert(Self self);
  static QCoro::Task<> open(Self self);
  static QCoro::Task<> retryUpload(Self self, bool bypassCheck, QString note);
  void updateAllBounces();
  int rowOf(const TextController* field, const QList<TextController*>& list) const;

  AppHost& m_host;
  bool m_uploading = false;
};
