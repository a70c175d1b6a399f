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
// task uses, schedules the reminder and stores the task; the form then returns the task's map.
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

  // The save action of "Save Task": the task's map once it is stored in the box "task" (the form
  // then closes with it), nothing when a check refused it (the user was told). Throws AppException
  // when a text cannot be read, the reminder could not be scheduled, or the task could not be stored
  // on the device (told: "The task could not be saved on this device. Please try again.", and its
  // reminder cancelled): the button shows its error, the form keeps its input.
  QCoro::Task<std::optional<QVariant>> saveTask();

 private:
  static QCoro::Task<std::optional<QVariant>> save(QPointer<TaskFormCon> self);
  // Adds the map to the box "task"; false when it is not kept on the device.
  bool store(const QVariant& map);
  // The ids of the tasks stored now, so that a new one takes none of them.
  QSet<qint64> storedIds() const;

  AppHost& m_host;
};
