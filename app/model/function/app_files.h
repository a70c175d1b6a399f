#pragma once

#include "control/crud/crud.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AppHost;

// The files the application makes and the ones the user gives it, through the runner's plugins.

// The application's own folder for files it makes for a moment (a PDF before its upload): a folder
// of the runner's temporary folder, created owner-only (0700). Throws AppException when there is
// none, or when the folder there is not the user's own and private (another local user made it).
QCoro::Task<QString> applicationTemporaryFolder(AppHost& host);

// Lets the user pick files with one of `extensions` (letters and digits), several at once when
// `multiple`. Nothing when the user cancels; the files in the order the picker returns them
// otherwise. Throws AppException when the picker cannot be opened.
QCoro::Task<std::optional<QList<PickedFile>>> pickFiles(AppHost& host, QStringList extensions, bool multiple);

// Lets the user pick pictures (bmp, gif, jpeg, jpg, png), several at once: pickFiles for pictures.
QCoro::Task<std::optional<QList<PickedFile>>> pickPictures(AppHost& host);

// Combines `pictures` (in the order picked) into one PDF named `fileName` in the application's
// temporary folder, one page each, replacing a file of that name; the PDF's path. Throws
// platform::PicturesPdfError for a picture that cannot be decoded, AppException without a folder.
QCoro::Task<QString> picturesToTemporaryPdf(AppHost& host, QList<PickedFile> pictures, QString fileName);

// Opens `path` with the desktop's default application for its type. Throws AppException when it
// does not open, with the reason the desktop gave.
QCoro::Task<> openFileWithDesktop(AppHost& host, QString path);
