#pragma once

#include "platform/state/controller.h"
#include "platform/state/observable.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class AppHost;

// Whether `fileName` may become a file of ours: one plain path segment (no "/", "\", "." or "..",
// no control characters) ending in ".pdf". A name from the backend is never taken as a path.
bool isSafeDownloadName(const QString& fileName);

// Shows an uploaded file: <base>/API2/upload/<folder>/<fileName>, kept under its name in the signed-in
// user's own private download folder (one per tenant and user, emptied at sign-out). A file already
// there opens at once without a request;
// otherwise it is downloaded (each report with a known total is handed to `onProgress` as a share
// from 0.0 to 1.0), written through a temporary file that is renamed once whole, and then opened
// with the desktop's default application. Throws AppException when the name is not a plain PDF
// name, nobody is signed in, the download does not answer 200, or the file cannot be written or
// opened; nothing is left at the path then.
QCoro::Task<> downloadAndOpenFile(AppHost& host, QString folder, QString fileName,
                                  std::function<void(double)> onProgress);

// downloadAndOpenFile for a screen: `fileName` is marked in `marks` while it runs (a second open of
// a marked file does nothing) and its share reaches `progress`; both belong to `owner`, which is
// told to update at the start and the end. Any failure shows "Failed to open file, Please try
// again later". At the end the mark goes and the progress is back to 0.
QCoro::Task<> openWithMarks(AppHost& host, QPointer<platform::Controller> owner, QSet<QString>* marks,
                            platform::Observable<double>* progress, QString folder, QString fileName);

// Removes every downloaded file of every user (the sign-out's part): false when some could not be
// removed. Throws AppException when there is no documents folder.
QCoro::Task<bool> forgetDownloadedFiles(AppHost& host);
