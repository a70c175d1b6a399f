#pragma once

#include "platform/boxstore/box.h"
#include "platform/boxstore/box_error.h"
#include "platform/boxstore/byte_io.h"
#include "platform/boxstore/type_adapter.h"

#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Named boxes in one folder (owner-only), one SQLite file each ("<name>.box", owner-only). Adapters
// are registered before the boxes that hold their records are opened. A box file that is damaged
// (not a database, a record that does not read, one nested too deep or of a type no adapter has) is
// moved aside, kept for recovery, and the box starts empty (Box::takeMovedAside tells where it went). When it
// cannot be moved, it stays where it is, untouched, and the box starts empty in memory for this run; the
// user's file is never deleted.
class BoxStore : public QObject {
  Q_OBJECT
 public:
  // Creates the folder when needed; throws BoxError when it cannot.
  explicit BoxStore(const QString& directory, QObject* parent = nullptr);
  // Finishes what is pending first (finishPendingWrites).
  ~BoxStore() override;

  // Waits for the workers and swaps in every background replacement still pending, on this thread:
  // the program's end does not lose them. Their tasks, should they run on, find them done.
  void finishPendingWrites();

  const QString& directory() const { return m_directory; }
  QString filePath(const QString& boxName) const;

  // Throws BoxError when the type id is out of range or already registered.
  void registerAdapter(std::unique_ptr<TypeAdapter> adapter);
  const AdapterSet& adapters() const { return m_adapters; }

  // Opens the box, or returns it when it is open already. Throws BoxError for a bad name or a file
  // that cannot be opened (other than for damage). The files of replacements that a run ended before
  // swapping in ("<name>.box.next-N") are removed first.
  Box* openBox(const QString& name);
  // What a background open holds of the values it read: each built, or (for a box of tens of
  // thousands of entries read seldom) their stored bytes compressed, each value built at its first
  // read, the box then keeping what it writes the same way (Box::setKeepsWrittenBytes).
  enum class Content { built, keptAsBytes };
  // Opens the box with its file read, checked and every value built (or its bytes kept, see Content)
  // on a worker thread, so that a large box costs the UI thread nothing at start-up: the box is
  // returned at once and its content arrives later (Box::loaded). A damaged file is handled as
  // openBox handles it, when the content arrives; a file that cannot be opened at all then leaves
  // the box empty for this run, in memory. A box open already is returned as it is.
  Box* openBoxInBackground(const QString& name, Content content = Content::built);
  Box* box(const QString& name) const { return m_boxes.value(name); }
  bool isBoxOpen(const QString& name) const { return m_boxes.contains(name); }

  static bool isValidName(const QString& name);

  // Moves a damaged file aside; tests put one that fails in its place.
  std::function<bool(const QString& from, const QString& to)> renameFile;

 private:
  friend class Box;
  Box* tryOpen(const QString& name, bool inMemory = false);
  void removeLeftovers(const QString& name) const;
  // Opens the box again after a background open failed: the file moved aside when it is damaged.
  void recover(Box& box, std::exception_ptr error);
  // The damage an open failed on, or a BoxError thrown for a failure that is not damage.
  static QString damageOf(const QString& name, std::exception_ptr error);
  // Where the file went; nothing when it (or a journal beside it) could not be moved: it is then
  // left in place.
  std::optional<QString> moveAside(const QString& name, const QString& reason);

  QString m_directory;
  AdapterSet m_adapters;
  QHash<QString, Box*> m_boxes;
  // Background opens and replacements; waited for before the adapters go.
  QThreadPool m_workers;
};

}  // namespace platform
