#pragma once

#include <QJsonObject>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <optional>

// The one JSON object a plugin keeps in a file of its own (preferences, reminders, push topics).
namespace json_file {

// What makes a read object unusable: a text saying why, or empty when it is fine.
using Check = std::function<QString(const QJsonObject&)>;

// The object kept in `path`; nothing when there is no file. A file that reads is made owner-only. A
// file that cannot be read, holds no
// JSON object or fails `check` is moved aside (to "<path>.damaged-<time>") with a warning naming
// `what`, and reads as nothing: one bad file must not stop every later start, and it is kept for
// a look later.
std::optional<QJsonObject> load(const QString& path, const QString& what, const QLoggingCategory& category,
                                const Check& check = {});

// Writes `object` to `path` in one step (a reader sees the old file or the new one, never half),
// readable by the owner only, creating the folder owner-only. The error's text, or empty when it was written.
QString save(const QString& path, const QJsonObject& object);

}  // namespace json_file
