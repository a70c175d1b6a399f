#pragma once

#include "control/msl/msl_list_con.h"
#include "model/class/field_model.h"

// "/FieldByNameView": the authors of MSL field reports, one row per element of the backend's list;
// loaded when the screen starts and again when the form returns "done".
class FieldByNameCon : public MslListCon {
  Q_OBJECT
 public:
  explicit FieldByNameCon(AppHost& host, QObject* parent = nullptr);

  void onInit() override;

  QCoro::Task<> fetchData();
  QCoro::Task<> reload() override { return fetchData(); }

  QList<FieldModel> authors() const { return platform::recordsOf<FieldModel>(rows()); }

  // Opens the empty form; the list reloads when it returns "done".
  QCoro::Task<> addReport();
  // Opens the reports of `author` ("userID" and "name"), on top.
  void openAuthor(const FieldModel& author);
};
