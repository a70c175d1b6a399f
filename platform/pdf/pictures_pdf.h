#pragma once

#include <QCoro/QCoroTask>
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace platform {

// How the pictures are laid out: one page each, every picture stretched over the page's area
// inside the margins (its proportions are not kept), from that area's top-left corner.
struct PicturesPdfLayout {
  QPageSize pageSize = QPageSize(QPageSize::A4);  // portrait: 595 x 842 points
  QMarginsF margins{40, 40, 40, 40};              // in points
  // The pixels a picture keeps on its page, per inch of the page: a larger photo is decoded scaled
  // down to cover its area at this resolution (never enlarged), which keeps both the memory of the
  // conversion and the file small while print-legible.
  int maxDpi = 300;
};

// What a conversion wrote.
struct PicturesPdf {
  QString path;
  int pages = 0;
  qint64 bytes = 0;
};

// Why a conversion wrote nothing: a picture that cannot be read or decoded (named by its file
// name), or a file that cannot be written. A file of the same name written before stays as it was.
class PicturesPdfError : public std::runtime_error {
 public:
  explicit PicturesPdfError(const QString& message)
      : std::runtime_error(message.toStdString()), m_message(message) {}
  const QString& message() const { return m_message; }

 private:
  QString m_message;
};

// Combines `pictures` (files, in the order given) into one PDF at `target`, replacing a file of that
// name only once the whole document is written (the folder gets a temporary file meanwhile; the
// file is readable by its owner only). Pictures are read whole and decoded one at a time, turned
// upright as their metadata says; pictures larger than the decoder's default limit load too.
// Runs on the calling thread, which may be any; throws PicturesPdfError.
PicturesPdf writePicturesPdf(const QStringList& pictures, const QString& target,
                             const PicturesPdfLayout& layout = {});

// The same on the shared thread pool: the calling thread (the UI) only waits for the result. Call
// it from the thread that owns the application (it lifts the decoder's limit there first). The
// layout has no default: GCC 12 destroys a default argument of a coroutine awaited at once twice, so
// the caller names its layout before the co_await.
QCoro::Task<PicturesPdf> combinePicturesToPdf(QStringList pictures, QString target, PicturesPdfLayout layout);

}  // namespace platform
