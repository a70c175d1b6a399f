#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

// A picture decoded from outside bytes, or why it could not be.
struct DecodedPicture {
  QImage image;
  QString error;  // empty when the image is there
};

// A picture with more pixels than this is refused rather than decoded: a small compressed body can
// stand for gigabytes of pixels.
inline constexpr qint64 kMaxPicturePixels = 200LL * 1000 * 1000;

// The size to decode `original` at so that it covers `box` (free sides, 0 or less, follow the aspect
// ratio), never larger than the original. An empty box keeps the original.
QSize coverSize(QSize original, QSize box);

// Decodes `bytes` just large enough to cover `box` (in pixels; see coverSize), turned upright as its
// metadata says. Decoders that can scale while they decode (JPEG) never hold the full picture.
// Safe on any thread.
DecodedPicture decodePicture(const QByteArray& bytes, QSize box = {});
// The same for a file, read whole.
DecodedPicture decodePictureFile(const QString& path, QSize box = {});

// The decoder's own allocation limit (128 MB by default) would refuse ordinary large photos; the
// pixel bound above is the real one, and this lifts the decoder's out of its way. The limit is
// process-wide: call it on the UI thread, before decoding starts on other threads.
void liftDecoderLimit();

}  // namespace platform
