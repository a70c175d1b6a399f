/*
 * Supplies the extensions, size limit and refusal texts for an account photo and leaves the
 * picking and checking to pickCheckedFile().
 */
#include "control/auth/photo_pick.h"

namespace photo_pick {

QCoro::Task<std::optional<PickedFile>> pickPhoto(AppHost& host, FilePickOptions options) {
  PickCheck check;
  check.extensions = QStringList{QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("jpeg")};
  check.extensionTitle = QStringLiteral("Invalid Image Extension");
  check.extensionText = QStringLiteral("The image should have a .jpg or .png extension.");
  // 2 * 1024 * 1024 gives 2097152 bytes, the 2 MB that sizeText names; change the two together.
  check.maxBytes = kMaxImageBytes;
  check.sizeTitle = QStringLiteral("Image Size Exceeded");
  check.sizeText = QStringLiteral("The size of the image should be less than 2 MB.");
  return pickCheckedFile(host, std::move(options), std::move(check));
}

}  // namespace photo_pick
