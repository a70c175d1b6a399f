#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One user as users management lists them. Every field may be missing or null (nothing); a value
// of another JSON type, or a date that does not parse, makes fromJson throw, and so the whole list
// fails to load.
struct DashbordModel {
  std::optional<qint64> usersId;
  std::optional<QString> usersName;
  std::optional<QDate> usersBirth;
  std::optional<QString> usersHiring;
  std::optional<QString> usersPosition;  // "Medical Rep.", "Team leader", "Supervisor", "MSL", ...
  std::optional<QString> usersZone;
  std::optional<QString> usersAdress;
  std::optional<QString> usersPhone;
  std::optional<QString> usersEmail;
  std::optional<QString> usersImage;    // the photo's file name
  std::optional<qint64> usersApproved;  // 1 active, 0 not active
  std::optional<qint64> usersRule;
  std::optional<QDateTime> usersCreation;
  std::optional<QDateTime> usersEnter;

  static DashbordModel fromJson(const QJsonObject& json);
  // The same keys back, "users_birth" as "yyyy-MM-dd" and the times as ISO-8601 text with
  // milliseconds.
  QJsonObject toJson() const;

  // Text forms, as the card, the menus and the requests take them ("null" when missing).
  QString idText() const;
  QString approvedText() const;
  QString nameText() const;

  friend bool operator==(const DashbordModel&, const DashbordModel&) = default;
};
