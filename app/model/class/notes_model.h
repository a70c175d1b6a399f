#pragma once

#include "platform/boxstore/type_adapter.h"

#include <QMetaType>
#include <QString>

// A personal note of the box "notesbox": title, text and the time of writing
// ("yyyy-MM-dd HH:mm:ss", network time).
struct NotesModel {
  QString title;
  QString content;
  QString date;

  friend bool operator==(const NotesModel&, const NotesModel&) = default;
};
Q_DECLARE_METATYPE(NotesModel)

// The box store's adapter for NotesModel, type id 1. All three fields must be present and texts.
class NotesModelAdapter : public platform::RecordAdapter<NotesModel> {
 public:
  int typeId() const override { return 1; }

 protected:
  void writeRecord(platform::BoxWriter& writer, const NotesModel& note) const override;
  NotesModel readRecord(platform::BoxReader& reader) const override;
};
