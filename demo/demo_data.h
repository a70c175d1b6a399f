#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The records the demo backend serves: one struct per kind, each with the row the backend sends for
// it, and one fixture builder per kind. The data is made in code when the program starts and lives
// in memory for the run; apart from the dates, which follow the day it starts, it is the same on
// every start.
namespace demo {

inline const QString kTenant = QStringLiteral("zorv");           // the firm's database
inline const QString kUsersDatabase = QStringLiteral("users");    // accounts
inline const QString kDrugStoreDatabase = QStringLiteral("drug_store");  // invoices
inline const QString kPassword = QStringLiteral("Demo@2026");     // every demo account's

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

  QJsonObject row() const;      // the profile row of sign-in and users/profile.php
  QJsonObject listRow() const;  // the short row of users/users.php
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

struct DemoNotification {
  qint64 id = 0;
  QString timestamp;  // yyyy-MM-dd HH:mm:ss, as the sender's network time gave it
  QString title;
  QString body;
  QString topic;
  QString content;
  QString type;
  QString page;

  QJsonObject row() const;
  bool operator==(const DemoNotification&) const = default;
};

// One doctor call of a daily report.
struct DemoReport {
  qint64 id = 0;
  qint64 doctorId = 0;
  QString timestamp;  // yyyy-MM-dd HH:mm:ss, when the call was entered
  QString fieldDate;  // yyyy-MM-dd, the day of the visit
  QString doctorName;
  QString doctorClass;
  QString speciality;
  QString pharmacy;
  QString region;
  QString zone;
  QString sequence;  // "3 times": the how-many-th call on the doctor in that month
  QStringList products;
  QStringList responses;  // one per product
  QString visitedWith;    // joined by ", "
  QString needs;          // "None", or the role and the leader's name joined by ", "
  QString issue;
  QString note;
  qint64 userId = 0;
  QString userName;

  QJsonObject row() const;  // the nineteen keys of the report lists
  bool operator==(const DemoReport&) const = default;
};

// What auth/enter.php logs when a session starts.
struct DemoSessionStart {
  QString date;
  QString version;
  QString userId;
};

// A message sent through contact/contactus.php.
struct DemoContactMessage {
  QString toEmail;
  QString message;
  QString userId;
  QString userName;
  QString type;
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

// The fixture builders, one per record kind. `now` is the moment the program started; records
// that must look recent are dated relative to it.
namespace fixtures {
QList<DemoUser> users();
QList<DemoPharmacy> pharmacies();
QList<DemoDoctor> doctors(const QList<DemoPharmacy>& pharmacies);  // creation dates are fixed
QStringList products();
QList<DemoDrugStore> drugStores();
QList<DemoNotification> notifications(const QList<DemoUser>& users, const QDateTime& now);
// What reaches `user` shortly after each sign-in, sent at `at` to the user's own topic: everything
// in notifications() is older than any sign-in, and a session is only shown what came after it.
QList<DemoNotification> arrivals(const DemoUser& user, const QDateTime& at);
QList<DemoReport> reports(const QList<DemoUser>& users, const QList<DemoDoctor>& doctors,
                          const QStringList& products, const QDateTime& now);
}  // namespace fixtures

// Everything the demo backend knows, and what the client sent it during the run.
struct DemoData {
  QList<DemoUser> users;
  QList<DemoDoctor> doctors;
  QStringList products;
  QList<DemoDrugStore> drugStores;
  QList<DemoPharmacy> pharmacies;
  QList<DemoNotification> notifications;
  QList<DemoReport> reports;
  QList<DemoSessionStart> sessionStarts;
  QList<DemoContactMessage> contactMessages;

  static DemoData build(const QDateTime& now);

  const DemoUser* userByEmail(const QString& email) const;  // case-insensitive, as the accounts table compares
  const DemoUser* userById(qint64 id) const;
  qint64 nextNotificationId() const;
  // Appends arrivals() for `user`, numbered after the notifications so far.
  void raiseArrivals(const DemoUser& user, const QDateTime& at);
};

// The zones of a "zone" value: several are joined by ",", with or without spaces.
QStringList splitZones(const QString& zones);

}  // namespace demo
