/*
 * Turns the file picker's loosely typed channel reply into checked PickedFile values. pickFiles
 * packs the options into a map, calls the channel and hands the reply to filesOf, which sorts it
 * into files, nothing or an exception. pickCheckedFile builds on that and tests the first file
 * only. An empty optional stands for a cancelled pick and for a refused file alike, so a caller
 * cannot tell the two apart.
 */
#include "model/function/file_picking.h"

#include "app_host.h"
#include "model/class/app_exception.h"
#include "model/design/dialog_without_btn.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"

#include <QVariantList>
#include <QVariantMap>

namespace {
// Built outside the coroutine: GCC 12 mishandles some brace initialisers in coroutine bodies.
QVariantMap arguments(const FilePickOptions& options) {
  QVariantMap map;
  map.insert(QStringLiteral("type"), options.type);
  if (options.type == QLatin1String("custom"))
    map.insert(QStringLiteral("allowedExtensions"), options.allowedExtensions);
  map.insert(QStringLiteral("allowMultiple"), options.allowMultiple);
  map.insert(QStringLiteral("dialogTitle"), options.dialogTitle);
  return map;
}

// One chosen file as the picker describes it: {path, name, size}, each of its type.
PickedFile fileOf(const QVariant& entry) {
  const QVariantMap map = entry.toMap();
  const QVariant path = map.value(QStringLiteral("path"));
  const QVariant name = map.value(QStringLiteral("name"));
  const QVariant size = map.value(QStringLiteral("size"));
  bool sized = false;
  // A size sent as numeric text such as "12" converts too; sized stays false for what is no
  // number, including a missing key.
  const qint64 bytes = size.toLongLong(&sized);
  if (entry.typeId() != QMetaType::QVariantMap || path.typeId() != QMetaType::QString ||
      name.typeId() != QMetaType::QString || !sized || bytes < 0)
    throw AppException(QStringLiteral("the file picker described a file it chose in an unknown way"));
  PickedFile file;
  file.name = name.toString();
  file.path = path.toString();
  file.size = bytes;
  return file;
}

std::optional<QList<PickedFile>> filesOf(const engine::ChannelResult& result) {
  if (!result.ok) {
    if (result.errorCode == QLatin1String("already_active")) return std::nullopt;
    // The code stands in for an empty message, so the exception still says what went wrong.
    throw AppException(result.errorMessage.isEmpty() ? result.errorCode : result.errorMessage);
  }
  if (!result.value.isValid() || result.value.isNull()) return std::nullopt;
  if (result.value.typeId() != QMetaType::QVariantList)
    throw AppException(QStringLiteral("the file picker answered without a list of files"));
  QList<PickedFile> files;
  // One malformed entry throws out of the loop, so a pick is taken whole or not at all.
  for (const QVariant& entry : result.value.toList()) files << fileOf(entry);
  if (files.isEmpty()) return std::nullopt;
  return files;
}
}  // namespace

QCoro::Task<std::optional<QList<PickedFile>>> pickFiles(AppHost& host, FilePickOptions options) {
  engine::Channels& channels = host.channels();
  const QVariantMap asked = arguments(options);
  const engine::ChannelResult result =
      co_await channels.call(engine::plugin_channels::kFilePicker, QStringLiteral("pickFiles"), asked);
  co_return filesOf(result);
}

QString pickedExtension(const QString& fileName) {
  // Without a dot lastIndexOf gives -1, so mid starts at 0 and keeps the whole name; "a.tar.GZ"
  // gives "gz" and "name." gives an empty string.
  return fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
}

QCoro::Task<std::optional<PickedFile>> pickCheckedFile(AppHost& host, FilePickOptions options,
                                                       PickCheck check) {
  const QPointer<AppHost> guard(&host);
  const std::optional<QList<PickedFile>> files = co_await pickFiles(host, std::move(options));
  // The host may have gone while the picker was open, and the dialogs below need it.
  if (!guard || !files || files->isEmpty()) co_return std::nullopt;
  const PickedFile& file = files->first();
  if (!check.extensions.contains(pickedExtension(file.name))) {
    dialogWithoutBtn(*guard, check.extensionTitle, check.extensionText, DialogKind::warning);
    co_return std::nullopt;
  }
  // A file of exactly maxBytes passes.
  if (check.maxBytes && file.size > *check.maxBytes) {
    dialogWithoutBtn(*guard, check.sizeTitle, check.sizeText, DialogKind::warning);
    co_return std::nullopt;
  }
  co_return file;
}
