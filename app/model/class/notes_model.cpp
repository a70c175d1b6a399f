/*
 * Stores a note as three text fields told apart only by position, so the order in writeRecord and
 * the indexes in readRecord must change together.
 */
#include "model/class/notes_model.h"

#include "platform/boxstore/byte_io.h"

void NotesModelAdapter::writeRecord(platform::BoxWriter& writer, const NotesModel& note) const {
  writer.writeTextFields({note.title, note.content, note.date});
}

NotesModel NotesModelAdapter::readRecord(platform::BoxReader& reader) const {
  const QHash<int, QVariant> fields = reader.readFields();
  auto required = [&](int index, const char* name) {
    const QVariant value = fields.value(index);
    // An index that is not in the hash yields an invalid QVariant, whose type is not QString, so
    // this one test catches a missing field as well as a mistyped one.
    if (value.typeId() != QMetaType::QString)
      throw platform::BoxReadError(
          QStringLiteral("a note's %1 is missing or not a text").arg(QLatin1String(name)));
    return value.toString();
  };
  NotesModel note;
  note.title = required(0, "title");
  note.content = required(1, "content");
  note.date = required(2, "date");
  return note;
}
