#pragma once

#include "control/crud/crud.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AppHost;

// What the user is asked to pick: "any" file, an "image", or a "custom" list of extensions.
struct FilePickOptions {
  QString type = QStringLiteral("any");
  QStringList allowedExtensions;  // for "custom": letters and digits only
  bool allowMultiple = false;
  QString dialogTitle;
};

// Lets the user pick files through the runner's file picking (the desktop's file dialog, which
// leaves the application running while it is open). The chosen files with their names, paths and
// sizes; nothing when the user cancelled, or when a dialog of an earlier pick is still open (that
// one answers). Throws AppException with the picker's message when it refuses the call.
QCoro::Task<std::optional<QList<PickedFile>>> pickFiles(AppHost& host, FilePickOptions options = {});

// What one picked file must be to be taken: one of `extensions` (lower case), then at most
// `maxBytes` when a limit is given. A refused file is explained by a warning dialog.
struct PickCheck {
  QStringList extensions;
  QString extensionTitle;
  QString extensionText;
  std::optional<qint64> maxBytes;
  QString sizeTitle;
  QString sizeText;
};

// The extension a picked file is judged by: what follows the last "." of its name, in lower case
// (the whole name when it has none).
QString pickedExtension(const QString& fileName);

// Lets the user pick one file and checks it, the extension first. The file when it passes; nothing
// when the user cancelled or the file was refused (the user has been told why).
QCoro::Task<std::optional<PickedFile>> pickCheckedFile(AppHost& host, FilePickOptions options,
                                                       PickCheck check);
