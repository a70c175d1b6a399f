#pragma once

#include <QCache>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

#include "platform/images/picture_layout.h"

#include <exception>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace platform {

class SqliteDatabase;

// Why a picture could not be had: no answer, a status other than 200, a body over the limit or one
// that is not a picture, an address that is not http(s).
class ImageCacheError : public std::exception {
 public:
  explicit ImageCacheError(QString message) : m_message(std::move(message)), m_bytes(m_message.toUtf8()) {}
  const QString& message() const { return m_message; }
  const char* what() const noexcept override { return m_bytes.constData(); }

 private:
  QString m_message;
  QByteArray m_bytes;
};

struct ImageCacheOptions {
  qint64 maxTotalBytes = 200LL * 1024 * 1024;  // on disk; least recently used pictures go first
  qint64 maxImageBytes = 30LL * 1024 * 1024;   // a larger body is refused
  int inactivityTimeoutMs = 30000;             // a download fails after this long without a byte
  qint64 memoryBytes = 48LL * 1024 * 1024;     // decoded pictures kept for views rebuilt in one run
  qint64 shownBytes = 64LL * 1024 * 1024;      // pictures laid into their boxes, kept likewise
};

// Downloaded pictures kept on disk across runs. Each file is named by the SHA-256 of its address (no
// part of the address or of the server's answer ever names a file), written atomically and readable
// by the owner only; an SQLite index keeps sizes and last use for the size bound. Only a 200 answer
// whose body decodes as a picture is kept, so a failure is tried again next time. Concurrent loads of
// one address share one download. Decoding runs on the thread pool and produces no more pixels than
// the size asked for needs.
//
// A decode size is the box the picture will be drawn in, in device pixels: the picture is decoded
// just large enough to cover it (never enlarged). A dimension of 0 or less leaves that side free; an
// empty size decodes the whole picture.
//
// A picture as a view shows it (laid into its box at the screen's density, see PictureLayout) is
// kept as well, by address and layout: a view built again for a picture already shown, as a list
// builds its cards again when they come back into view, draws it at once without scaling it again.
class ImageCache : public QObject {
  Q_OBJECT
 public:
  // `folder` is created when absent; `manager` must outlive every load (the run's one manager).
  ImageCache(QString folder, QNetworkAccessManager* manager, ImageCacheOptions options = {},
             QObject* parent = nullptr);
  ~ImageCache() override;

  // The picture at `url`: from memory, else from disk, else downloaded once and kept. Throws
  // ImageCacheError when it cannot be had.
  QCoro::Task<QImage> load(QUrl url, QSize decodeSize = {});
  // Memory or disk, never the network; decodes on the calling thread.
  std::optional<QImage> cached(QUrl url, QSize decodeSize = {});
  // Memory only: for views that want to show a picture without a turn of the event loop.
  std::optional<QImage> inMemory(const QUrl& url, QSize decodeSize = {});
  // Whether the disk holds the picture at `url`.
  bool contains(const QUrl& url) const;

  // `picture` (the one loaded for `url`) laid out as `layout` says: from memory, else laid out on a
  // worker and kept. Loads of one address and layout at once share one piece of work. Throws
  // ImageCacheError for an address that is refused, a null picture or an empty box.
  QCoro::Task<QImage> shown(QUrl url, QImage picture, PictureLayout layout);
  // Memory only, for a view that draws what is ready.
  std::optional<QImage> shownInMemory(const QUrl& url, const PictureLayout& layout);

  // How many pictures were decoded and how many laid out since the cache was made: what a view
  // built again from memory saves.
  int decodeCount() const { return m_decodes; }
  int layoutCount() const { return m_layouts; }

  const QString& folder() const { return m_folder; }
  qint64 totalBytes() const;
  // False while the index is opened and checked against the folder on a worker (a full cache holds
  // thousands of pictures, each looked at): what needs the index before then waits for it.
  bool isOpen() const;
  const ImageCacheOptions& options() const { return m_options; }

 private:
  struct Download;
  struct Index;

  QCoro::Task<> fetch(std::shared_ptr<Download> download, QString key, QUrl url, QSize decodeSize);
  // On a worker: the index of `folder` opened and brought into agreement with the folder.
  static std::shared_ptr<Index> openIndex(const QString& folder, qint64 maxTotalBytes);
  // The index the worker opened, taken once it is there (waited for when it is not yet).
  void takeIndex() const;
  SqliteDatabase* db() const;
  QString pathFor(const QString& key) const;
  std::optional<qint64> entrySize(const QString& key) const;
  void touch(const QString& key);
  void flushTouches();
  void record(const QString& key, qint64 bytes);
  void drop(const QString& key);
  void evict(const QString& keep);
  qint64 nextStamp();
  void remember(const QString& key, QSize decodeSize, const QImage& image);
  void rememberShown(const QString& name, const QImage& image);

  QString m_folder;
  QPointer<QNetworkAccessManager> m_manager;
  ImageCacheOptions m_options;
  mutable QFuture<std::shared_ptr<Index>> m_opening;  // the worker's, until taken
  // Null when the folder cannot be used: nothing is kept then.
  mutable std::unique_ptr<SqliteDatabase> m_db;
  mutable qint64 m_totalBytes = 0;
  mutable qint64 m_lastStamp = 0;
  // Uses not yet written to the index: a view shown from memory costs no disk write, and the order
  // of use is written before anything is evicted and when the cache closes.
  QHash<QString, qint64> m_touched;
  QHash<QString, std::shared_ptr<Download>> m_inflight;
  QCache<QString, QImage> m_memory;  // cost in KiB
  QCache<QString, QImage> m_shown;   // by address and layout; cost in KiB
  QHash<QString, QFuture<QImage>> m_laying;
  int m_decodes = 0;
  int m_layouts = 0;
};

}  // namespace platform
