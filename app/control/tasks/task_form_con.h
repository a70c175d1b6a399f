#pragma once

#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QRgb>
#include <QSet>
#include <QVariant>

#include <optional>

class AppHost;

// The new-task form: title, notes, a date ("yyyy-MM-dd") and a 12-hour time ("2:05 PM"), the
// reminder switch and the colour. Saving checks the texts, builds the start, chooses an id no stored
// task uses and schedules the reminder; the form then returns the task's map.
class TaskFormCon : public platform::Controller {
  Q_OBJECT
 public:
  static constexpr QRgb kAccent = 0xFFF1CCB3;

  explicit TaskFormCon(AppHost& host, QObject* parent = nullptr);

  TextController titleController;
  TextController notesController;
  TextController dateController;
  TextController timeController;
  FormState formKey;
  QRgb selectedColor = kAccent;
  const QList<QRgb> colors;
  bool isNotification = false;

  void selectColore(int index);
  void toggleNotification(bool on);

  // The start the two texts name, at zero seconds; nothing when they do not have the pickers' form.
  // A wall-clock time that the clock skips (a daylight-saving gap) becomes the first valid moment
  // after it, with `shifted` set.
  static std::optional<QDateTime> buildStart(const QString& date, const QString& time,
                                             bool* shifted = nullptr);
  // The pickers' forms.
  static QString dateText(QDate date);
  static QString timeText(QTime time);

  // The save action of "Save Task": the task's map when it was saved (the page stores it), nothing
  // when a check refused it (the user was told). Throws AppException when a text cannot be read or
  // the reminder could not be scheduled: the button shows its error, nothing is stored.
  QCoro::Task<std::optional<QVariant>> saveTask();

 private:
  static QCoro::Task<std::optional<QVariant>> save(QPointer<TaskFormCon> self);
  // The ids of the tasks stored now, so that a new one takes none of them.
  QSet<qint64> storedIds() const;

  AppHost& m_host;
};
