/*
 * Wraps SQLite's C calls so that failures throw SqliteError, except in destructors and rollback,
 * which stay silent. A database opens its connection through openFile; the statements prepared on
 * it borrow that connection and are bound, stepped until step returns false, then reset for
 * another run. Statements must be finalized before checkpointAndClose, which cannot close while
 * one remains. The connection is opened without a mutex, so it and its statements must not be used
 * by two threads at once.
 */
#include "platform/boxstore/sqlite_db.h"

#include <QFile>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool SqliteError::isCorruption() const {
  // Connections report extended codes, whose low byte is the primary one: SQLITE_CORRUPT_INDEX is
  // 779, and 779 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = m_code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

namespace {
[[noreturn]] void fail(sqlite3* db, int rc, const char* what) {
  const QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
  throw SqliteError(rc, QStringLiteral("%1: %2").arg(QLatin1String(what), detail));
}
}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : m_db(db) {
  const int rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
  if (rc != SQLITE_OK) fail(db, rc, "prepare");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(m_stmt); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(m_stmt);
    m_db = std::exchange(other.m_db, nullptr);
    m_stmt = std::exchange(other.m_stmt, nullptr);
  }
  return *this;
}

void SqliteStatement::check(int rc) const {
  if (rc != SQLITE_OK) fail(m_db, rc, "bind");
}

void SqliteStatement::bindInt(int index, qint64 value) { check(sqlite3_bind_int64(m_stmt, index, value)); }

void SqliteStatement::bindText(int index, const QString& value) {
  const QByteArray utf8 = value.toUtf8();
  // The local utf8 dies on return, so SQLite has to take its own copy (SQLITE_TRANSIENT). A null
  // string binds as empty text, not NULL.
  check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindBlob(int index, const QByteArray& value) {
  check(sqlite3_bind_blob(m_stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT));
}

void SqliteStatement::bindBlobInPlace(int index, const QByteArray& value) {
  check(sqlite3_bind_blob(m_stmt, index, value.constData(), int(value.size()), SQLITE_STATIC));
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(m_stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(m_db, rc, "step");
}

void SqliteStatement::reset() {
  sqlite3_reset(m_stmt);
  // A reset alone keeps the old bindings; clearing them turns parameters not bound again into NULL
  // and drops pointers left by bindBlobInPlace.
  sqlite3_clear_bindings(m_stmt);
}

int SqliteStatement::columnType(int column) const { return sqlite3_column_type(m_stmt, column); }

qint64 SqliteStatement::columnInt(int column) const { return sqlite3_column_int64(m_stmt, column); }

QString SqliteStatement::columnText(int column) const {
  // Text first, then its length: sqlite3_column_bytes counts the UTF-8 form that
  // sqlite3_column_text has just produced.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
  return QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column));
}

QByteArray SqliteStatement::columnBlobView(int column) const {
  const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
  // Copies of this QByteArray still share SQLite's memory, so bytes kept longer need a deep copy.
  return QByteArray::fromRawData(data, sqlite3_column_bytes(m_stmt, column));
}

SqliteDatabase::SqliteDatabase(const QString& path) {
  const QByteArray file = QFile::encodeName(path);
  // Create the file ourselves so that it (and the journal files SQLite derives from it) is owner-only;
  // a file left by an earlier run, or copied in, is made owner-only as well.
  const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::fchmod(fd, 0600);
    ::close(fd);
  }
  for (const char* journal : {"-wal", "-shm"}) ::chmod((file + journal).constData(), 0600);
  openFile(file, SQLITE_OPEN_READWRITE, path);
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::inMemory() {
  std::unique_ptr<SqliteDatabase> db(new SqliteDatabase);
  db->openFile(QByteArrayLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY,
               QStringLiteral("memory"));
  return db;
}

void SqliteDatabase::openFile(const QByteArray& file, int flags, const QString& what) {
  const int rc = sqlite3_open_v2(file.constData(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    SqliteError error(rc, QStringLiteral("open %1: %2").arg(what, QString::fromUtf8(sqlite3_errstr(rc))));
    sqlite3_close(m_db);
    // In inMemory the object is already constructed, so its destructor runs after this throw; null
    // keeps it from closing the handle twice.
    m_db = nullptr;
    throw error;
  }
  sqlite3_extended_result_codes(m_db, 1);
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close_v2(m_db); }

void SqliteDatabase::exec(const char* sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const QString detail = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(message);
    throw SqliteError(rc, QStringLiteral("%1: %2").arg(QString::fromUtf8(sql), detail));
  }
}

void SqliteDatabase::checkpointAndClose() {
  int logFrames = -1;
  int folded = -1;
  const int rc = sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &folded);
  if (rc != SQLITE_OK) fail(m_db, rc, "checkpoint");
  // Outside WAL mode both counts are -1, which passes.
  if (logFrames != folded)
    throw SqliteError(
        SQLITE_BUSY,
        QStringLiteral("checkpoint: %1 of %2 pages of the log were written").arg(folded).arg(logFrames));
  // Unlike the destructor's sqlite3_close_v2, this fails with SQLITE_BUSY while a statement is
  // unfinalized; m_db then stays set for the destructor to close.
  const int closed = sqlite3_close(m_db);
  if (closed != SQLITE_OK) fail(m_db, closed, "close");
  m_db = nullptr;
}

// The result is ignored: SQLite may already have rolled back on its own, and transaction() has the
// original exception to rethrow.
void SqliteDatabase::rollback() noexcept { sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr); }

}  // namespace platform
