#pragma once

#include "model/class/dr_name_for_msl.h"

#include "platform/boxstore/box.h"
#include "platform/state/observable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <optional>

class AppHost;
namespace platform {
struct HttpReply;
}  // namespace platform

// The doctors of one zone kept on the device for the MSL field report: DrNameForMSL records in the
// box "DrNameBox" (opened here, or taken when open already; it stays open for the run), with the
// session's "previousZone" naming the zone they are of. Both live across form openings and runs;
// sign-out empties the box and forgets the zone.
//
// A refresh for a zone (the zone of the representative chosen in the form):
//   1. the zone is "previousZone" (two missing zones are equal): nothing is asked, the box stays;
//   2. the backend cannot be reached: "No Internet", and nothing changes;
//   3. otherwise `loading` is set (the form hides its doctor field behind a spinner) and the
//      doctors of the zone are fetched from report/drname.php ("myzone", then "dbName");
//   4. an HTTP 200 whose "data" reads as doctors, every one of them: the box's content is replaced
//      by them, in the reply's order, in one write, and "previousZone" becomes the zone;
//   5. any other status: no message; an error (no answer, a body that is not JSON, a "data" that
//      is not a list, a field that is neither text nor missing, no zone): the snackbar "Please
//      select the name of Med. Rep." and the refresh fails. Either way the box keeps what it held
//      and "previousZone" is forgotten, so that the next choice of a representative asks again;
//   6. `loading` is cleared however it ended.
// The box is never half filled: the old doctors stay until the new list was read whole, and
// "previousZone" is forgotten while the box is being replaced, so that an interrupted write never
// leaves it naming a zone whose doctors the box does not hold.
//
// Refreshes overlap when a representative is chosen while an earlier one's doctors are still
// loading: the last choice wins. A reply to an older refresh is dropped, and a choice of the zone
// the box holds ends the loading of another zone at once.
//
// The search offers only doctors of the representative's zone: the box's doctors while no
// representative has been chosen, or once the box holds the chosen one's zone. From the choice of a
// representative of another zone until the box holds that zone it offers none, and when that
// refresh fails (the backend out of reach included) `unavailable` says that the list could not be
// loaded: the doctors the box kept are another zone's.
class MslDoctorCache : public QObject {
  Q_OBJECT
 public:
  explicit MslDoctorCache(AppHost& host, QObject* parent = nullptr);

  // A refresh of the box is running.
  platform::Observable<bool> loading;
  // The doctors of the representative chosen last could not be loaded: none are offered until a
  // refresh for a representative succeeds (or one of the zone the box holds is chosen).
  platform::Observable<bool> unavailable;

  // Null when the box could not be opened: the search then finds nothing.
  platform::Box* box() const { return m_box; }

  // Refreshes the box for `zone` when it holds another zone's doctors (see above). Started without
  // being awaited by the form's representative picker.
  QCoro::Task<> fetchDataAndStoreInBox(std::optional<QString> zone);

  // The cached doctors whose name or pharmacy contains `query`, whatever the letter case on either
  // side, in the box's order; an empty query lists them all. None while the box holds another zone
  // than the chosen representative's (see above).
  QList<DrNameForMSL> getDataLoca(const QString& query) const;
  // The same doctors as the box's own values, which share their records: what the doctor search
  // field lists.
  QVariantList doctorItems(const QString& query) const;

 private:
  using Self = QPointer<MslDoctorCache>;
  static QCoro::Task<> refresh(Self self, std::optional<QString> zone);
  // The doctors of a reply with HTTP status 200; throws when it does not read as doctors.
  static QList<QVariant> doctorsOf(const platform::HttpReply& reply);

  AppHost& m_host;
  QPointer<platform::Box> m_box;
  quint64 m_latest = 0;   // the last refresh started; a reply to another one is dropped
  bool m_offered = true;  // the box holds the doctors of the representative's zone
};
