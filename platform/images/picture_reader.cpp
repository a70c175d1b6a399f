/*
 * Decodes pictures no larger than their box needs. decodePicture reads the size from the header
 * first, refuses empty or oversized pictures, and has coverSize choose the scale before any pixels
 * are decoded. Failures come back as text in the result, not as exceptions.
 */
#include "platform/images/picture_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// In megabytes: kMaxPicturePixels at four bytes a pixel is 800 million bytes, about 763 MB, which
// fits.
constexpr int kDecoderLimitMb = 1024;
}  // namespace

QSize coverSize(QSize original, QSize box) {
  const bool freeWidth = box.width() <= 0;
  const bool freeHeight = box.height() <= 0;
  if (freeWidth && freeHeight) return original;
  const double byWidth = freeWidth ? 0.0 : double(box.width()) / original.width();
  const double byHeight = freeHeight ? 0.0 : double(box.height()) / original.height();
  // The larger ratio covers both sides: 4000x3000 for a 400x400 box gives 0.1 and 0.133, so
  // 534x400. A free side counts 0 and never wins.
  const double scale = std::max(byWidth, byHeight);
  if (scale >= 1.0) return original;
  // The small allowance keeps 6000 * 0.02 from rounding up to 121.
  const int width = std::max(1, int(std::ceil(original.width() * scale - 1e-6)));
  const int height = std::max(1, int(std::ceil(original.height() * scale - 1e-6)));
  return {width, height};
}

DecodedPicture decodePicture(const QByteArray& bytes, QSize box) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {{}, QStringLiteral("cannot read the body")};
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize original = reader.size();
  if (original.isValid()) {
    if (original.isEmpty()) return {{}, QStringLiteral("the picture is empty")};
    if (qint64(original.width()) * original.height() > kMaxPicturePixels)
      return {{},
              QStringLiteral("the picture has too many pixels (%1x%2)")
                  .arg(original.width())
                  .arg(original.height())};
    // The scaled size is in the stored orientation, before a quarter turn from the metadata.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    // Stored 4000x3000 with a quarter turn and a 300x400 box: the box becomes 400x300, and the
    // decoded 400x300 is turned to 300x400.
    const QSize target = coverSize(original, turned ? box.transposed() : box);
    if (target != original) reader.setScaledSize(target);
  }
  QImage image;
  if (!reader.read(&image)) return {{}, reader.errorString()};
  if (!original.isValid()) {
    // A format that does not tell its size up front: scale after the fact.
    const QSize target = coverSize(image.size(), box);
    // The read has already turned this image upright, so the box is not transposed here.
    if (target != image.size()) image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return {image, {}};
}

DecodedPicture decodePictureFile(const QString& path, QSize box) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
  return decodePicture(file.readAll(), box);
}

void liftDecoderLimit() {
  const int limit = QImageReader::allocationLimit();
  // Zero means no limit in Qt, so it is left alone, as is a higher one.
  if (limit != 0 && limit < kDecoderLimitMb) QImageReader::setAllocationLimit(kDecoderLimitMb);
}

}  // namespace platform
