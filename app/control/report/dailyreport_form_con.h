#pragma once

#include "model/class/drname_for_test.h"
#include "model/design/form_state.h"
#include "model/function/doctor_index.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>

class AppHost;
namespace platform {
class Box;
}

// The whole state of the daily visit report form: one doctor call, new or corrected.
//
// A new call is opened without arguments; a correction with {"isEdit": true, "date", "drname",
// "sequence", "items", "responses", "visit", "need", "issue", "note", "zone", "reportid"}, each a
// text (absent or null reads as ""). A correction holds no doctor id and only the doctor's name.
//
// Products and their responses: `selectedItems` and `itemResponses` run side by side, position by
// position, and go to the backend so ("items" and "responses" joined by ", "). A response belongs
// to its product while the form is open: removing or adding a product leaves every other
// product's response with it.
//
// The visit sequence (the how-many-th call on this doctor this month) is asked for whenever the
// doctor or the field date changes while both are set; an answer is used only when it is for the
// doctor and date still chosen. A correction never asks: it holds no doctor id and keeps the
// sequence it was stored with.
class DailyReporFormtCon : public platform::Controller {
  Q_OBJECT
 public:
  DailyReporFormtCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  // Sign-in and edit context.
  QString userID;
  QString userName;
  QString userCompany;
  bool isEdit = false;
  QString drZone;
  QString reportID;
  FormState formKey;

  // Doctor search.
  platform::Observable<QString> chosenDoctor;
  platform::Observable<bool> doctorsLoading;
  bool offerReload = true;
  platform::Box* doctorBox = nullptr;

  // Products and responses.
  platform::Observable<QStringList> selectedItems;
  platform::Observable<QStringList> itemResponses;
  bool itemsLoading = false;
  bool itemsReloaded = false;
  platform::Box* itemBox = nullptr;

  // Help request.
  bool needsUnchanged = true;
  QString leaderId;

  TextController doctorSearch;
  TextController drid;
  TextController fieldate;
  TextController drname;
  TextController drClass;
  TextController speciality;
  TextController pharmacy;
  TextController region;
  TextController zone;
  TextController sequence;
  TextController items;
  TextController responses;
  TextController visited;
  TextController needsRole;
  TextController needsText;
  TextController leaderSearch;
  TextController issueDescription;
  TextController note;

  void onInit() override;

  // The cached doctors whose name or pharmacy contains `query` (any letter case), in the box's
  // order; fills an empty cache first.
  QCoro::Task<QList<DrnameForTest>> getDataLoca(QString query);
  // The same doctors as the search field lists them: rows read on demand from the box's own values,
  // which share their records (an empty query lists the whole zone).
  QCoro::Task<platform::SharedRows> doctorSuggestions(QString query);
  // Refills the doctor cache on the user's request; a failed refill is reported by the loader.
  QCoro::Task<> fetchDrData();
  // Opens the add-doctor form; refills the cache when a doctor was added.
  QCoro::Task<> insertNewDoctro();
  // Opens the short doctor update for the chosen doctor; after a change the user chooses again.
  QCoro::Task<> openDoctorUpdate();
  void chooseDoctor(const DrnameForTest& doctor);
  void cancelDoctor();

  // The cached product names containing `query` (any letter case); fills an empty cache first.
  QCoro::Task<QStringList> loadDataFromBox(QString query);
  QCoro::Task<> fetchItemsAndStoreBox();
  // The product choice changed to `selection`, in its order.
  void setSelectedItems(const QStringList& selection);
  // The response of the product at `position`; "" clears it.
  void setResponse(int position, const QString& response);
  void updateAllResponses();

  // The field date was picked (or the picker closed without a choice).
  void dateChosen();

  // Backend side: saving, the visit sequence, the help request.
  QCoro::Task<> submitReport();
  // A refused or failed request keeps the sequence as it was.
  QCoro::Task<> getSequence();
  // The users of `role` in the firm whose name contains `filter` (letter case counting), as maps
  // {"id", "name", "zone"}; empty when the backend refuses.
  QCoro::Task<QVariantList> getLeaderList(QString filter, QString role);
  void updateNeeds(const QString& role);
  void chooseLeader(const QVariantMap& leader);

  // True when the note must be written: a response is "Negative" or "Need more follow-up".
  bool noteRequired() const;

  // The matching of the doctor search, kept apart for measuring.
  static QList<DrnameForTest> matchingDoctors(const platform::Box& box, const QString& query);
  static QVariantList matchingDoctorItems(const platform::Box& box, const QString& query);

 private:
  using Self = QPointer<DailyReporFormtCon>;
  // The cached doctors folded for the search; built at the first search of a content of the box.
  const std::shared_ptr<const DoctorIndex>& doctorIndex();
  static QCoro::Task<> indexDoctors(Self self);
  static QCoro::Task<> prepareDoctorIndex(Self self);
  std::shared_ptr<const DoctorIndex> m_doctorIndex;
  quint64 m_doctorContent = 0;  // counts the changes of the box
  // The operations, each on a guarded pointer to the form: it may go at any await.
  // Fills the doctor cache when it is empty; false when the form went meanwhile.
  static QCoro::Task<bool> fillEmptyDoctorCache(Self self);
  static QCoro::Task<QList<DrnameForTest>> doctorsMatching(Self self, QString query);
  static QCoro::Task<platform::SharedRows> suggestionsMatching(Self self, QString query);
  static QCoro::Task<> refillDoctors(Self self);
  static QCoro::Task<> addDoctor(Self self);
  static QCoro::Task<> updateDoctor(Self self);
  static QCoro::Task<QStringList> productsMatching(Self self, QString query);
  static QCoro::Task<> refillProducts(Self self);
  static QCoro::Task<> submit(Self self);
  static QCoro::Task<> _addReport(Self self);
  static QCoro::Task<> _updateReport(Self self);
  static QCoro::Task<> askSequence(Self self);
  static QCoro::Task<QVariantList> leaders(Self self, QString filter, QString role);
  void askSequenceIfReady();
  void readArguments(const QVariantMap& arguments);

  AppHost& m_host;
  QVariant m_arguments;
};
