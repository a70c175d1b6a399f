/*
 * Turns a dialog kind into its name and back through one shared table, so the two directions
 * cannot drift apart.
 */
#include "model/design/dialog_kind.h"

#include <array>
#include <utility>

namespace {
// The count is written out, so a new kind needs a larger count as well as an entry; without an
// entry toneOf returns "noHeader" for it.
const std::array<std::pair<DialogKind, const char*>, 7> kNames{{{DialogKind::info, "info"},
                                                                {DialogKind::infoReverse, "infoReverse"},
                                                                {DialogKind::warning, "warning"},
                                                                {DialogKind::error, "error"},
                                                                {DialogKind::success, "success"},
                                                                {DialogKind::question, "question"},
                                                                {DialogKind::noHeader, "noHeader"}}};
}  // namespace

QString toneOf(DialogKind kind) {
  for (const auto& [each, name] : kNames)
    if (each == kind) return QString::fromLatin1(name);
  return QStringLiteral("noHeader");
}

// The match is exact, case included: "Info" or an empty text gives noHeader, just as "noHeader"
// itself does.
DialogKind dialogKindOf(const QString& tone) {
  for (const auto& [each, name] : kNames)
    if (tone == QLatin1String(name)) return each;
  return DialogKind::noHeader;
}
