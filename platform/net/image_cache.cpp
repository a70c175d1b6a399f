#include "platform/net/image_cache.h"

#include "platform/boxstore/sqlite_db.h"
#include "platform/images/picture_reader.h"
#include "platform/tasks/run_in_pool.h"
#include "platform/tasks/spawn.h"

#include <QtNetwork/qtnetworkglobal.h>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#include <QSslSocket>
#endif

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroNetworkReply>

Q_LOGGING_CATEGORY(lcImages, "velmora.images")

namespace platform {

namespace {

const QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;

struct Decoded {
  QImage image;
  QString error;
  bool stored = false;
};

QString keyFor(const QUrl& url) {
  return QString::fromLatin1(
      QCryptographicHash::hash(url.adjusted(QUrl::RemoveFragment).toEncoded(), QCryptographicHash::Sha256)
          .toHex());
}

QString memoryKey(const QString& key, QSize size) {
  return QStringLiteral("%1@%2x%3").arg(key).arg(size.width()).arg(size.height());
}

// Starts with the address's key and "@", as the decoded pictures' names do, so that dropping an
// address drops both.
QString shownKey(const QString& key, const PictureLayout& layout) {
  return QStringLiteral("%1@%2x%3@%4:%5:%6")
      .arg(key)
      .arg(layout.pixels.width())
      .arg(layout.pixels.height())
      .arg(layout.ratio)
      .arg(int(layout.fit))
      .arg(int(layout.oval));
}

int costOf(const QImage& image) {
  return int(std::clamp<qint64>(image.sizeInBytes() / 1024 + 1, 1, INT_MAX));
}

// Empty when the address may be fetched. Anything but http(s) is refused: a file: or qrc: address
// coming from a server must not read local files.
QString refusalFor(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
    return QStringLiteral("not a picture address: %1")
        .arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
  return {};
}

QString shownAddress(const QUrl& url) {
  return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

Decoded decode(const QByteArray& bytes, QSize box) {
  DecodedPicture picture = decodePicture(bytes, box);
  return {std::move(picture.image), std::move(picture.error)};
}

Decoded decodeFile(const QString& path, QSize box) {
  DecodedPicture picture = decodePictureFile(path, box);
  return {std::move(picture.image), std::move(picture.error)};
}

bool writeAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // The temporary file would otherwise get the umask's mode, and the rename keeps it.
  file.setPermissions(kOwnerFile);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) return false;
  QFile::setPermissions(path, kOwnerFile);
  return true;
}

QNetworkRequest imageRequest(const QUrl& url, int inactivityMs) {
  QNetworkRequest request(url);
  request.setTransferTimeout(inactivityMs);
  request.setRawHeader("Accept", "image/*");
  request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
#if QT_CONFIG(ssl)
  // Only a secure address reads the TLS settings: the first read loads the TLS library (tens of
  // milliseconds on the UI thread, in the turn of the first picture), which a plain one never uses.
  if (url.scheme() == QLatin1String("https")) {
    QSslConfiguration tls = request.sslConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);
  }
#endif
  return request;
}

}  // namespace

// One download shared by every load of its address while it runs.
struct ImageCache::Download {
  QPromise<void> promise;
  QFuture<void> done;
  bool ok = false;
  QString error;
  QByteArray bytes;
  QImage image;  // decoded for the load that started the download
  QSize decodedFor;
};

// The index as the worker leaves it: opened, in agreement with the folder and within the size bound.
struct ImageCache::Index {
  std::unique_ptr<SqliteDatabase> db;
  qint64 totalBytes = 0;
  qint64 lastStamp = 0;
};

// Opens the index of `folder` (made when absent) and brings it and the folder into agreement after
// an interrupted run: rows without their file (or with a file of another size) go, files without a
// row go, then the least recently used go until the total is within `maxTotalBytes`. On a worker:
// touches nothing but the folder and the connection it makes.
std::shared_ptr<ImageCache::Index> ImageCache::openIndex(const QString& folder, qint64 maxTotalBytes) {
  auto index = std::make_shared<Index>();
  if (folder.isEmpty() || !QDir().mkpath(folder)) {
    qCWarning(lcImages).noquote() << "no folder for cached pictures; they are kept in memory only";
    return index;
  }
  QFile::setPermissions(folder, kOwnerFolder);
  const QDir dir(folder);
  const QString indexPath = dir.filePath(QStringLiteral("index.sqlite3"));
  for (int attempt = 0; attempt < 2 && !index->db; ++attempt) {
    try {
      auto db = std::make_unique<SqliteDatabase>(indexPath);
      db->exec(
          "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, bytes INTEGER NOT NULL, "
          "last_used INTEGER NOT NULL)");
      // Eviction reads the least recently used first, on the UI thread after a download: from the
      // index, not from a sort of every row.
      db->exec("CREATE INDEX IF NOT EXISTS entries_by_use ON entries(last_used)");
      index->db = std::move(db);
    } catch (const SqliteError& error) {
      // The index only describes files that can be fetched again: a damaged one is started afresh,
      // and the sweep below removes the files it no longer knows.
      qCWarning(lcImages).noquote() << "picture index unusable, starting a new one:" << error.message();
      QFile::remove(indexPath);
      QFile::remove(indexPath + QStringLiteral("-journal"));
    }
  }
  if (!index->db) return index;
  SqliteDatabase& db = *index->db;
  // This thread's own: the UI thread's are never shared with it. A leftover is what QSaveFile
  // leaves behind when the process dies between open and commit.
  const QRegularExpression pictureName(QStringLiteral("^[0-9a-f]{64}$"));
  const QRegularExpression leftoverName(QStringLiteral("^[0-9a-f]{64}\\..+$"));
  const auto remove = [&db, &dir](const QStringList& keys) {
    db.transaction([&] {
      SqliteStatement remove = db.prepare("DELETE FROM entries WHERE key = ?");
      for (const QString& key : keys) {
        remove.bindText(1, key);
        remove.step();
        remove.reset();
      }
    });
    for (const QString& key : keys) QFile::remove(dir.filePath(key));
  };
  try {
    QHash<QString, qint64> known;
    {
      SqliteStatement rows = db.prepare("SELECT key, bytes FROM entries");
      while (rows.step()) known.insert(rows.columnText(0), rows.columnInt(1));
    }
    QStringList stale;
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
      const QFileInfo file(dir.filePath(it.key()));
      if (!pictureName.match(it.key()).hasMatch() || !file.isFile() || file.size() != it.value())
        stale << it.key();
    }
    if (!stale.isEmpty()) {
      remove(stale);
      for (const QString& key : stale) known.remove(key);
    }
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
      const bool orphan = pictureName.match(name).hasMatch() && !known.contains(name);
      if (orphan || leftoverName.match(name).hasMatch()) QFile::remove(dir.filePath(name));
    }
    SqliteStatement totals =
        db.prepare("SELECT COALESCE(SUM(bytes), 0), COALESCE(MAX(last_used), 0) FROM entries");
    totals.step();
    index->totalBytes = totals.columnInt(0);
    index->lastStamp = totals.columnInt(1);
    if (index->totalBytes > maxTotalBytes) {
      QStringList victims;
      qint64 left = index->totalBytes;
      {
        SqliteStatement oldest = db.prepare("SELECT key, bytes FROM entries ORDER BY last_used ASC");
        while (left > maxTotalBytes && oldest.step()) {
          victims << oldest.columnText(0);
          left -= oldest.columnInt(1);
        }
      }
      remove(victims);
      index->totalBytes = left;
    }
  } catch (const SqliteError& error) {
    qCWarning(lcImages).noquote() << "picture index check failed:" << error.message();
  }
  return index;
}

ImageCache::ImageCache(QString folder, QNetworkAccessManager* manager, ImageCacheOptions options,
                       QObject* parent)
    : QObject(parent),
      m_folder(folder.isEmpty() ? QString() : QDir::cleanPath(folder)),
      m_manager(manager),
      m_options(options) {
  m_memory.setMaxCost(int(std::clamp<qint64>(options.memoryBytes / 1024, 1, INT_MAX)));
  m_shown.setMaxCost(int(std::clamp<qint64>(options.shownBytes / 1024, 1, INT_MAX)));
  liftDecoderLimit();
  m_opening =
      runInPool([folder = m_folder, bound = options.maxTotalBytes] { return openIndex(folder, bound); });
  // Taken in a turn of its own once it is there, unless something needs it before.
  auto* watcher = new QFutureWatcher<std::shared_ptr<Index>>(this);
  connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
    takeIndex();
    watcher->deleteLater();
  });
  watcher->setFuture(m_opening);
}

ImageCache::~ImageCache() { flushTouches(); }

void ImageCache::takeIndex() const {
  if (!m_opening.isValid()) return;
  m_opening.waitForFinished();
  std::shared_ptr<Index> index = m_opening.resultCount() > 0 ? m_opening.result() : nullptr;
  m_opening = {};
  if (!index) return;
  m_db = std::move(index->db);
  m_totalBytes = index->totalBytes;
  m_lastStamp = std::max(m_lastStamp, index->lastStamp);
}

SqliteDatabase* ImageCache::db() const {
  takeIndex();
  return m_db.get();
}

bool ImageCache::isOpen() const { return !m_opening.isValid(); }

qint64 ImageCache::totalBytes() const {
  takeIndex();
  return m_totalBytes;
}

QString ImageCache::pathFor(const QString& key) const { return QDir(m_folder).filePath(key); }

std::optional<qint64> ImageCache::entrySize(const QString& key) const {
  if (!db()) return std::nullopt;
  try {
    SqliteStatement query = db()->prepare("SELECT bytes FROM entries WHERE key = ?");
    query.bindText(1, key);
    if (query.step()) return query.columnInt(0);
  } catch (const SqliteError& error) {
    qCWarning(lcImages).noquote() << "picture index read failed:" << error.message();
  }
  return std::nullopt;
}

qint64 ImageCache::nextStamp() {
  // Strictly increasing, so that two uses in one millisecond (or a clock set back) keep their order.
  m_lastStamp = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastStamp + 1);
  return m_lastStamp;
}

void ImageCache::touch(const QString& key) {
  if (db()) m_touched.insert(key, nextStamp());
}

void ImageCache::flushTouches() {
  if (!db() || m_touched.isEmpty()) return;
  try {
    db()->transaction([&] {
      SqliteStatement update = db()->prepare("UPDATE entries SET last_used = ? WHERE key = ?");
      for (auto it = m_touched.cbegin(); it != m_touched.cend(); ++it) {
        update.bindInt(1, it.value());
        update.bindText(2, it.key());
        update.step();
        update.reset();
      }
    });
  } catch (const SqliteError& error) {
    qCWarning(lcImages).noquote() << "picture index update failed:" << error.message();
  }
  m_touched.clear();
}

void ImageCache::record(const QString& key, qint64 bytes) {
  if (!db()) return;
  try {
    const qint64 previous = entrySize(key).value_or(0);
    db()->transaction([&] {
      SqliteStatement insert =
          db()->prepare("INSERT OR REPLACE INTO entries(key, bytes, last_used) VALUES(?, ?, ?)");
      insert.bindText(1, key);
      insert.bindInt(2, bytes);
      insert.bindInt(3, nextStamp());
      insert.step();
    });
    m_totalBytes += bytes - previous;
  } catch (const SqliteError& error) {
    // Without its row the file is an orphan; the next start removes it.
    qCWarning(lcImages).noquote() << "picture index write failed:" << error.message();
    QFile::remove(pathFor(key));
    return;
  }
  evict(key);
}

void ImageCache::drop(const QString& key) {
  const QString prefix = key + u'@';
  for (const QString& name : m_memory.keys())
    if (name.startsWith(prefix)) m_memory.remove(name);
  for (const QString& name : m_shown.keys())
    if (name.startsWith(prefix)) m_shown.remove(name);
  if (!db()) return;
  try {
    const std::optional<qint64> bytes = entrySize(key);
    SqliteStatement remove = db()->prepare("DELETE FROM entries WHERE key = ?");
    remove.bindText(1, key);
    remove.step();
    if (bytes) m_totalBytes -= *bytes;
  } catch (const SqliteError& error) {
    qCWarning(lcImages).noquote() << "picture index delete failed:" << error.message();
    return;
  }
  QFile::remove(pathFor(key));
}

// Removes least recently used pictures until the total fits, `keep` last of all: it is the one just
// stored, and goes only when it alone is over the bound.
void ImageCache::evict(const QString& keep) {
  if (!db() || m_totalBytes <= m_options.maxTotalBytes) return;
  flushTouches();
  QStringList victims;
  try {
    SqliteStatement oldest =
        db()->prepare("SELECT key, bytes FROM entries WHERE key <> ? ORDER BY last_used ASC");
    oldest.bindText(1, keep);
    qint64 total = m_totalBytes;
    while (total > m_options.maxTotalBytes && oldest.step()) {
      victims << oldest.columnText(0);
      total -= oldest.columnInt(1);
    }
  } catch (const SqliteError& error) {
    qCWarning(lcImages).noquote() << "picture index read failed:" << error.message();
    return;
  }
  for (const QString& key : victims) drop(key);
  if (m_totalBytes > m_options.maxTotalBytes && !keep.isEmpty()) drop(keep);
}

void ImageCache::remember(const QString& key, QSize decodeSize, const QImage& image) {
  m_memory.insert(memoryKey(key, decodeSize), new QImage(image), costOf(image));
}

void ImageCache::rememberShown(const QString& name, const QImage& image) {
  if (!image.isNull()) m_shown.insert(name, new QImage(image), costOf(image));
}

std::optional<QImage> ImageCache::shownInMemory(const QUrl& url, const PictureLayout& layout) {
  if (layout.pixels.isEmpty() || !refusalFor(url).isEmpty()) return std::nullopt;
  const QString key = keyFor(url);
  if (const QImage* image = m_shown.object(shownKey(key, layout))) {
    touch(key);
    return *image;
  }
  return std::nullopt;
}

QCoro::Task<QImage> ImageCache::shown(QUrl url, QImage picture, PictureLayout layout) {
  const QString refusal = refusalFor(url);
  if (!refusal.isEmpty()) throw ImageCacheError(refusal);
  if (picture.isNull()) throw ImageCacheError(QStringLiteral("no picture to lay out"));
  if (layout.pixels.isEmpty()) throw ImageCacheError(QStringLiteral("no box to lay the picture into"));
  const QString key = keyFor(url);
  const QString name = shownKey(key, layout);
  if (const QImage* image = m_shown.object(name)) {
    touch(key);
    co_return *image;
  }
  QPointer<ImageCache> self(this);
  QFuture<QImage> laying = m_laying.value(name);
  if (!m_laying.contains(name)) {
    auto work = [picture, layout] { return layPicture(picture, layout); };
    laying = runInPool(std::move(work));
    m_laying.insert(name, laying);
    ++m_layouts;
  }
  const QImage laid = co_await laying;
  // The first of the loads that shared the work keeps its result.
  if (self && self->m_laying.remove(name)) self->rememberShown(name, laid);
  if (laid.isNull()) throw ImageCacheError(QStringLiteral("the picture could not be laid out"));
  co_return laid;
}

std::optional<QImage> ImageCache::inMemory(const QUrl& url, QSize decodeSize) {
  if (!refusalFor(url).isEmpty()) return std::nullopt;
  const QString key = keyFor(url);
  if (const QImage* image = m_memory.object(memoryKey(key, decodeSize))) {
    touch(key);
    return *image;
  }
  return std::nullopt;
}

bool ImageCache::contains(const QUrl& url) const {
  return refusalFor(url).isEmpty() && entrySize(keyFor(url)).has_value();
}

std::optional<QImage> ImageCache::cached(QUrl url, QSize decodeSize) {
  if (std::optional<QImage> hit = inMemory(url, decodeSize)) return hit;
  if (!contains(url)) return std::nullopt;
  const QString key = keyFor(url);
  ++m_decodes;
  const Decoded decoded = decodeFile(pathFor(key), decodeSize);
  if (decoded.image.isNull()) {
    qCWarning(lcImages).noquote() << "damaged cached picture dropped:" << decoded.error;
    drop(key);
    return std::nullopt;
  }
  touch(key);
  remember(key, decodeSize, decoded.image);
  return decoded.image;
}

QCoro::Task<QImage> ImageCache::load(QUrl url, QSize decodeSize) {
  const QString refusal = refusalFor(url);
  if (!refusal.isEmpty()) throw ImageCacheError(refusal);
  const QString key = keyFor(url);
  if (const QImage* image = m_memory.object(memoryKey(key, decodeSize))) {
    touch(key);
    co_return *image;
  }

  QPointer<ImageCache> self(this);
  if (entrySize(key)) {
    const QString path = pathFor(key);
    // GCC 12 destroys captures of a temporary inside a co_await expression twice: the work and its
    // future are named locals.
    auto work = [path, decodeSize] { return decodeFile(path, decodeSize); };
    const QFuture<Decoded> reading = runInPool(std::move(work));
    ++m_decodes;
    const Decoded fromDisk = co_await reading;
    if (!fromDisk.image.isNull()) {
      if (self) {
        self->touch(key);
        self->remember(key, decodeSize, fromDisk.image);
      }
      co_return fromDisk.image;
    }
    if (!self) throw ImageCacheError(QStringLiteral("the picture cache was closed"));
    qCWarning(lcImages).noquote() << "damaged cached picture, fetching it again:" << fromDisk.error;
    self->drop(key);
  }

  std::shared_ptr<Download> download = self->m_inflight.value(key);
  if (!download) {
    download = std::make_shared<Download>();
    download->promise.start();
    download->done = download->promise.future();
    self->m_inflight.insert(key, download);
    // Not awaited here: it belongs to every load of this address and finishes `done` on every path.
    spawn("a picture's download", self->fetch(download, key, url, decodeSize));
  }
  const QFuture<void> done = download->done;
  co_await done;
  if (!download->ok) {
    throw ImageCacheError(download->error.isEmpty() ? QStringLiteral("the download was interrupted")
                                                    : download->error);
  }
  // A copy: QCoro moves from a co_returned lvalue, and the picture is every sharing load's.
  if (download->decodedFor == decodeSize) co_return QImage(download->image);

  const QByteArray bytes = download->bytes;
  auto work = [bytes, decodeSize] { return decode(bytes, decodeSize); };
  const QFuture<Decoded> decoding = runInPool(std::move(work));
  if (self) ++self->m_decodes;
  const Decoded decoded = co_await decoding;
  if (decoded.image.isNull()) throw ImageCacheError(QStringLiteral("not a picture: ") + decoded.error);
  if (self) self->remember(key, decodeSize, decoded.image);
  co_return decoded.image;
}

QCoro::Task<> ImageCache::fetch(std::shared_ptr<Download> download, QString key, QUrl url, QSize decodeSize) {
  QPointer<ImageCache> self(this);
  try {
    if (!m_manager) throw ImageCacheError(QStringLiteral("no network manager"));
    QNetworkReply* reply = m_manager->get(imageRequest(url, m_options.inactivityTimeoutMs));
    const qint64 limit = m_options.maxImageBytes;
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limit, tooLarge] {
      const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
      if (!*tooLarge && length.isValid() && length.toLongLong() > limit) {
        *tooLarge = true;
        reply->abort();
      }
    });
    connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, limit, tooLarge](qint64 received, qint64) {
              if (!*tooLarge && received > limit) {
                *tooLarge = true;
                reply->abort();
              }
            });
    co_await reply;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (*tooLarge) throw ImageCacheError(QStringLiteral("the picture is larger than %1 bytes").arg(limit));
    if (status != 200 || reply->error() != QNetworkReply::NoError) {
      throw ImageCacheError(status > 0 ? QStringLiteral("HTTP status %1").arg(status) : reply->errorString());
    }
    const QByteArray body = reply->readAll();
    if (body.size() > limit)
      throw ImageCacheError(QStringLiteral("the picture is larger than %1 bytes").arg(limit));
    if (body.isEmpty()) throw ImageCacheError(QStringLiteral("the answer has no body"));

    const QString path = self && self->db() ? self->pathFor(key) : QString();
    auto work = [body, decodeSize, path] {
      Decoded result = decode(body, decodeSize);
      // Written only once it is known to be a picture, so a bad answer never reaches the disk.
      if (!result.image.isNull() && !path.isEmpty()) result.stored = writeAtomically(path, body);
      return result;
    };
    const QFuture<Decoded> decoding = runInPool(std::move(work));
    if (self) ++self->m_decodes;
    const Decoded decoded = co_await decoding;
    if (decoded.image.isNull()) throw ImageCacheError(QStringLiteral("not a picture: ") + decoded.error);
    if (self) {
      if (decoded.stored) self->record(key, body.size());
      self->remember(key, decodeSize, decoded.image);
    }
    download->ok = true;
    download->bytes = body;
    download->image = decoded.image;
    download->decodedFor = decodeSize;
  } catch (const std::exception& error) {
    download->error = QString::fromUtf8(error.what());
  } catch (...) {
    download->error = QStringLiteral("unexpected failure");
  }
  if (download->ok)
    qCDebug(lcImages).noquote() << "GET" << shownAddress(url) << "-> picture";
  else
    qCInfo(lcImages).noquote() << "GET" << shownAddress(url) << "->" << download->error;
  if (self && self->m_inflight.value(key) == download) self->m_inflight.remove(key);
  download->promise.finish();
}

}  // namespace platform
