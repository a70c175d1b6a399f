#include "platform/pdf/pictures_pdf.h"

#include "platform/images/picture_reader.h"
#include "platform/tasks/run_in_pool.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <QCoro/QCoroFuture>

#include <cmath>
#include <optional>

namespace platform {

namespace {
// Device units of the writer: one per point, so that the layout reads as it is given.
constexpr int kPointsPerInch = 72;

const QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The outcome of a conversion on the pool: the document, or the error's text.
struct Outcome {
  PicturesPdf pdf;
  QString error = QStringLiteral("the conversion was interrupted");
};

QString shownName(const QString& path) { return QFileInfo(path).fileName(); }
}  // namespace

PicturesPdf writePicturesPdf(const QStringList& pictures, const QString& target,
                             const PicturesPdfLayout& layout) {
  if (pictures.isEmpty()) throw PicturesPdfError(QStringLiteral("no pictures to put in the PDF"));
  QSaveFile file(target);
  if (!file.open(QIODevice::WriteOnly))
    throw PicturesPdfError(QStringLiteral("the PDF cannot be written: ") + file.errorString());
  // The temporary file would otherwise get the umask's mode, and the rename keeps it.
  file.setPermissions(kOwnerFile);

  const QPageLayout page(layout.pageSize, QPageLayout::Portrait, layout.margins, QPageLayout::Point);
  const QRectF area(QPointF(0, 0), page.paintRect(QPageLayout::Point).size());
  const QSize decodeBox(int(std::ceil(area.width() * layout.maxDpi / kPointsPerInch)),
                        int(std::ceil(area.height() * layout.maxDpi / kPointsPerInch)));
  {
    QPdfWriter writer(&file);
    writer.setResolution(kPointsPerInch);
    writer.setPageLayout(page);
    writer.setCreator(QStringLiteral("Velmora"));
    std::optional<QPainter> painter;
    for (const QString& path : pictures) {
      // One picture decoded at a time: the last one goes before the next is read.
      DecodedPicture picture = decodePictureFile(path, decodeBox);
      if (picture.image.isNull()) {
        if (painter) painter->end();
        file.cancelWriting();
        throw PicturesPdfError(
            QStringLiteral("the picture %1 cannot be read: %2").arg(shownName(path), picture.error));
      }
      if (!painter) {
        painter.emplace();
        if (!painter->begin(&writer)) {
          file.cancelWriting();
          throw PicturesPdfError(QStringLiteral("the PDF cannot be started"));
        }
      } else {
        writer.newPage();
      }
      painter->drawImage(area, picture.image);
    }
    painter->end();
  }
  if (file.error() != QFileDevice::NoError || !file.commit())
    throw PicturesPdfError(QStringLiteral("the PDF cannot be written: ") + file.errorString());
  QFile::setPermissions(target, kOwnerFile);
  return {target, int(pictures.size()), QFileInfo(target).size()};
}

QCoro::Task<PicturesPdf> combinePicturesToPdf(QStringList pictures, QString target,
                                              PicturesPdfLayout layout) {
  liftDecoderLimit();
  // GCC 12 destroys captures of a temporary inside a co_await expression twice: the work and its
  // future are named locals.
  auto work = [pictures, target, layout] {
    Outcome outcome;
    try {
      outcome.pdf = writePicturesPdf(pictures, target, layout);
      outcome.error.clear();
    } catch (const PicturesPdfError& error) {
      outcome.error = error.message();
    } catch (const std::exception& error) {
      outcome.error = QString::fromLocal8Bit(error.what());
    }
    return outcome;
  };
  const QFuture<Outcome> running = runInPool(std::move(work));
  const Outcome outcome = co_await running;
  if (!outcome.error.isEmpty()) throw PicturesPdfError(outcome.error);
  co_return outcome.pdf;
}

}  // namespace platform
