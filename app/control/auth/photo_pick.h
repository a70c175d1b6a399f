#pragma once

#include "control/crud/crud.h"
#include "model/function/file_picking.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class AppHost;

// The photo of an account, as the personal-information form and the profile edit take it: one
// picked file named .jpg, .jpeg or .png (any letter case) of at most 2 MB.
namespace photo_pick {

inline constexpr qint64 kMaxImageBytes = 2 * 1024 * 1024;

// Lets the user pick one file and checks it as a photo. The file when it passes; nothing when the
// user cancelled or the file was refused (the user has been told why).
QCoro::Task<std::optional<PickedFile>> pickPhoto(AppHost& host, FilePickOptions options);

}  // namespace photo_pick
