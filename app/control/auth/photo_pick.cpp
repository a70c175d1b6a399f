#include "control/auth/photo_pick.h"

#include "app_host.h"
#include "model/design/dialog_without_btn.h"

namespace photo_pick {

namespace {
bool isPhotoExtension(const QString& extension) {
  return extension == QLatin1String("jpg") || extension == QLatin1String("png") ||
         extension == QLatin1String("jpeg");
}
}  // namespace

QString extensionOf(const QString& fileName) {
  return fileName.mid(fileName.lastIndexOf(QLatin1Char('.')) + 1).toLower();
}

QCoro::Task<std::optional<PickedFile>> pickPhoto(AppHost& host, FilePickOptions options) {
  const QPointer<AppHost> guard(&host);
  const std::optional<QList<PickedFile>> files = co_await pickFiles(host, std::move(options));
  if (!guard || !files || files->isEmpty()) co_return std::nullopt;
  const PickedFile& file = files->first();
  if (!isPhotoExtension(extensionOf(file.name))) {
    dialogWithoutBtn(*guard, QStringLiteral("Invalid Image Extension"),
                     QStringLiteral("The image should have a .jpg or .png extension."), DialogKind::warning);
    co_return std::nullopt;
  }
  if (file.size > kMaxImageBytes) {
    dialogWithoutBtn(*guard, QStringLiteral("Image Size Exceeded"),
                     QStringLiteral("The size of the image should be less than 2 MB."), DialogKind::warning);
    co_return std::nullopt;
  }
  co_return file;
}

}  // namespace photo_pick
