#pragma once

#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

class AppHost;

// "/vacationinsert": a new vacation request for a number of days from a start date, with a reason,
// naming the leaders to tell. The end date follows the start and the days when the date picker
// closes. Stored, the form closes with "done" and each chosen leader is told.
class VacationInsertCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit VacationInsertCon(AppHost& host, QObject* parent = nullptr);

  TextController days;
  TextController from;  // "yyyy-M-d", as the picker writes it
  TextController to;    // "yyyy-MM-dd"
  TextController reason;
  FormState formKey;
  QStringList leaders;  // the ids of the chosen leaders, in the order chosen
  QString userName;
  QString userID;
  QString userZone;
  QString userCompany;

  void onInit() override;

  // A tap on the day field starts the dates again.
  void clearDates();
  // The end date from the start and the days: n days from the start take it to n - 1 days after
  // it (0 days give the day before). Nothing changes while the start or the days cannot be read.
  // Run when the picker closes.
  void showEndVacation();
  // As the start or the days are typed: the end follows them, and is empty while they do not read.
  void followTypedDates();
  static std::optional<QString> endDate(const QString& start, const QString& days);
  // The start as typed or picked: year, month and day split by "-", with or without leading zeros.
  static std::optional<QDate> startDate(const QString& start);

  // The leaders of the firm as {id, name, zone, position} maps whose name contains `filter` (letter
  // case counts); none when the backend refuses or fails.
  QCoro::Task<QVariantList> getLeaderList(QString filter);
  // Validates, stores the request and, once stored, tells every chosen leader.
  QCoro::Task<> addVacation();

 private:
  static QCoro::Task<QVariantList> fetchLeaders(QPointer<VacationInsertCon> self, QString filter);
  static QCoro::Task<> add(QPointer<VacationInsertCon> self);

  AppHost& m_host;
};
