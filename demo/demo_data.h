#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The firm's records the demo backend serves to every feature: one struct per kind, each with the
// row the backend sends for it, and one fixture builder per kind. The data is made in code when the
// program starts and lives in memory for the run; it is the same on every start. Each feature's own
// records are in its file under features/.
namespace demo {

inline const QString kTenant = QStringLiteral("zorv");                   // the firm's database
inline const QString kUsersDatabase = QStringLiteral("users");           // accounts
inline const QString kDrugStoreDatabase = QStringLiteral("drug_store");  // invoices
inline const QString kPassword = QStringLiteral("Demo@2026");            // every demo account's

inline const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct DemoUser {
  qint64 id = 0;
  QString name;
  QString position;  // the job title: "Medical Rep.", "Team leader", "Supervisor", "MSL", ...
  QString zone;      // several zones are joined by ","
  QString email;
  int rule = 0;  // 0 field user, 1 zone leader, 2 company-wide
  QString company = kTenant;
  bool approved = true;  // activated by the leader; sign-in answers "not approved" otherwise
  QString image;         // a file name under the backend's image folder
  QString phone;
  QString address;
  QString birth;   // yyyy-MM-dd
  QString hiring;  // yyyy-MM-dd
  QString password = kPassword;
  bool otpApproved = true;  // the e-mail was verified
  bool infoUpdated = true;  // the personal information was filled in

  // The user's row: sign-in, users/profile.php, the directory and users management.
  QJsonObject row() const;
  bool operator==(const DemoUser&) const = default;
};

struct DemoDoctor {
  qint64 id = 0;
  QString name;
  QString doctorClass;  // A, A+, B, B+, C, C+, Z
  QString speciality;
  QString pharmacy;
  QString region;
  QString zone;
  QString day;         // Morning, Evening, Full time
  QString off;         // Arabic day names joined by ", "
  QString prescribed;  // Loyal, Extended Use, User, Trial, Back to Use, Not prescribed
  QString notes;
  QString creation;  // yyyy-MM-dd HH:mm:ss

  QJsonObject row() const;
  bool operator==(const DemoDoctor&) const = default;
};

struct DemoDrugStore {
  qint64 id = 0;
  QString name;
  QString zone;

  QJsonObject row() const;
  bool operator==(const DemoDrugStore&) const = default;
};

struct DemoPharmacy {
  qint64 id = 0;
  QString name;
  QString zone;
  QString region;

  QJsonObject row() const;
  bool operator==(const DemoPharmacy&) const = default;
};

// The users of the demo accounts table, by the e-mail they sign in with.
namespace accounts {
inline const QString kRepresentative = QStringLiteral("rep@zorv.demo");
inline const QString kRepresentativeBaghdad = QStringLiteral("rep.baghdad@zorv.demo");
inline const QString kTeamLeader = QStringLiteral("leader@zorv.demo");
inline const QString kSupervisor = QStringLiteral("supervisor@zorv.demo");
inline const QString kMsl = QStringLiteral("msl@zorv.demo");
inline const QString kMslJunior = QStringLiteral("msl.junior@zorv.demo");
inline const QString kHr = QStringLiteral("hr@zorv.demo");
inline const QString kManager = QStringLiteral("manager@zorv.demo");
inline const QString kNotVerified = QStringLiteral("unverified@zorv.demo");
inline const QString kNoPersonalInfo = QStringLiteral("newcomer@zorv.demo");
inline const QString kNotActivated = QStringLiteral("inactive@zorv.demo");
}  // namespace accounts

// The fixture builders, one per record kind. A feature's builders take `now`, the moment the program
// started, when its records must look recent.
namespace fixtures {
QList<DemoUser> users();
QList<DemoPharmacy> pharmacies();
QList<DemoDoctor> doctors(const QList<DemoPharmacy>& pharmacies);  // creation dates are fixed
// `count` more doctors of `zone`, after the fixtures' ids and on their pharmacies: the size of a
// large zone, for the stall probe and by hand (--zone-doctors).
QList<DemoDoctor> moreDoctors(const QList<DemoDoctor>& existing, const QList<DemoPharmacy>& pharmacies,
                              const QString& zone, int count);
QStringList products();
QList<DemoDrugStore> drugStores();
// `count` more users of the firm, for the large lists (--list-records): representatives of the
// three zones with a team leader or supervisor among every twenty, numbered after `existing`, each
// with an e-mail "user<id>@zorv.demo" and the demo password, hired over the ten years before `now`;
// one in ten waits for activation.
QList<DemoUser> moreUsers(const QList<DemoUser>& existing, int count, const QDateTime& now);
}  // namespace fixtures

// What the fixture builders of every feature share. A small generator of our own: the standard
// distributions may give other numbers on another library version, and the fixtures must come out
// the same on every start.
class Dice {
 public:
  explicit Dice(quint32 seed) : m_state(seed) {}

  int below(int n) {
    m_state = m_state * 1664525u + 1013904223u;
    return int((m_state >> 8) % quint32(n));
  }
  bool chance(int percent) { return below(100) < percent; }
  template <class List>
  const auto& pick(const List& list) {
    return list.at(below(int(list.size())));
  }

 private:
  quint32 m_state;
};
// `count` sentences of field talk, joined by spaces, each either Arabic or English as the firm's
// people write them: the text of the large lists' posts, notifications and requests.
QString fieldSentences(Dice& dice, int count);

// The topic word of a zone, as the client forms topics.
QString topicWord(const QString& zone);
// A topic keeps letters, digits and '_'; the client turns every other character into '_'.
QString topicText(QString text);
// The user of the accounts table with `email`, which must be there.
const DemoUser& userWithEmail(const QList<DemoUser>& users, const QString& email);

// The firm's records that many features read: its users, doctors, pharmacies, products and drug
// stores. What a feature keeps of its own (its records, what the client sent it) is that feature's
// state on the backend (DemoBackend::state).
struct DemoData {
  QList<DemoUser> users;
  QList<DemoDoctor> doctors;
  QStringList products;
  QList<DemoDrugStore> drugStores;
  QList<DemoPharmacy> pharmacies;

  static DemoData build();

  const DemoUser* userByEmail(
      const QString& email) const;  // case-insensitive, as the accounts table compares
  const DemoUser* userById(qint64 id) const;
};

// The zones of a "zone" value: several are joined by ",", with or without spaces.
QStringList splitZones(const QString& zones);

}  // namespace demo
