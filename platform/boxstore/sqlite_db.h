#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// A thin owner of one SQLite connection and its prepared statements. Every failure throws
// SqliteError carrying SQLite's result code, so callers can tell a damaged file from other faults.
class SqliteError : public std::exception {
 public:
  SqliteError(int code, QString message)
      : m_code(code), m_message(std::move(message)), m_bytes(m_message.toUtf8()) {}
  int code() const { return m_code; }
  // The file is not a database or is damaged.
  bool isCorruption() const;
  const QString& message() const { return m_message; }
  const char* what() const noexcept override { return m_bytes.constData(); }

 private:
  int m_code;
  QString m_message;
  QByteArray m_bytes;
};

class SqliteStatement {
 public:
  SqliteStatement() = default;
  SqliteStatement(sqlite3* db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void bindInt(int index, qint64 value);
  void bindText(int index, const QString& value);
  void bindBlob(int index, const QByteArray& value);
  // Without a copy: `value` must stay as it is until the statement is stepped and bound again (or
  // finalized).
  void bindBlobInPlace(int index, const QByteArray& value);
  // Steps once: true while a row is available, false when done.
  bool step();
  void reset();

  int columnType(int column) const;  // SQLITE_INTEGER, SQLITE_TEXT, ...
  qint64 columnInt(int column) const;
  QString columnText(int column) const;
  // The column's bytes, valid until the next step or reset.
  QByteArray columnBlobView(int column) const;

 private:
  void check(int rc) const;
  sqlite3* m_db = nullptr;
  sqlite3_stmt* m_stmt = nullptr;
};

class SqliteDatabase {
 public:
  // Opens (creating when absent) the file; it and the journal files beside it are made owner-only,
  // whatever mode an existing file had.
  explicit SqliteDatabase(const QString& path);
  // A database in memory only, gone with this object.
  static std::unique_ptr<SqliteDatabase> inMemory();
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  void exec(const char* sql);
  // Folds the write-ahead log into the file and closes the connection, throwing SqliteError when
  // either fails: the file is then whole on its own only when this returns. (The destructor's close
  // reports nothing; a log that could not be folded in is left beside the file.)
  void checkpointAndClose();
  SqliteStatement prepare(const char* sql) { return SqliteStatement(m_db, sql); }
  sqlite3* handle() const { return m_db; }

  // Runs `work` inside one transaction: committed when it returns, rolled back when it throws.
  template <class F>
  void transaction(F&& work) {
    exec("BEGIN IMMEDIATE");
    try {
      work();
    } catch (...) {
      rollback();
      throw;
    }
    exec("COMMIT");
  }

 private:
  SqliteDatabase() = default;
  void openFile(const QByteArray& file, int flags, const QString& what);
  void rollback() noexcept;
  sqlite3* m_db = nullptr;
};

}  // namespace platform
