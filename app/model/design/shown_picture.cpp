#include "model/design/shown_picture.h"

#include "platform/tasks/on_worker.h"

#include <QHash>
#include <QImage>
#include <QImageReader>

#include <utility>

namespace {
QString keyOf(const QString& source, int height) {
  return source + QLatin1Char('@') + QString::number(height);
}

// Pixmaps belong to the UI thread and may not outlive the application object: the shelf is kept
// to the end and touched on the UI thread only.
QHash<QString, QPixmap>& shelf() {
  static auto* pictures = new QHash<QString, QPixmap>;
  return *pictures;
}
}  // namespace

QImage decodeShownPicture(const QString& source, int height) {
  QImageReader reader(source);
  const QImage full = reader.read();
  if (full.isNull() || height <= 0) return full;
  return full.scaledToHeight(height, Qt::SmoothTransformation);
}

QPixmap shownPicture(const QString& source, int height) {
  const QString key = keyOf(source, height);
  if (const auto found = shelf().constFind(key); found != shelf().cend()) return *found;
  const QPixmap picture = QPixmap::fromImage(decodeShownPicture(source, height));
  shelf().insert(key, picture);
  return picture;
}

QCoro::Task<> prepareShownPictures(QList<ShownPicture> pictures) {
  QList<ShownPicture> missing;
  for (const ShownPicture& picture : pictures)
    if (!shelf().contains(keyOf(picture.source, picture.height))) missing.append(picture);
  if (missing.isEmpty()) co_return;
  std::function<QList<QImage>()> decode = [missing] {
    QList<QImage> images;
    for (const ShownPicture& picture : missing)
      images.append(decodeShownPicture(picture.source, picture.height));
    return images;
  };
  QCoro::Task<QList<QImage>> decoding = platform::onWorker(std::move(decode));
  QList<QImage> images = co_await std::move(decoding);
  for (qsizetype i = 0; i < missing.size() && i < images.size(); ++i) {
    const QString key = keyOf(missing[i].source, missing[i].height);
    // A page built meanwhile may have shelved it already. Taken as it is: its pixels, written on the
    // worker, become the pixmap's without a copy into fresh memory on this thread.
    if (!shelf().contains(key)) shelf().insert(key, QPixmap::fromImage(std::move(images[i])));
  }
}
