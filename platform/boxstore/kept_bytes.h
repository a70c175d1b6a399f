#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <memory>
#include <vector>

struct z_stream_s;

namespace platform {

// The stored bytes of a box's entries not built yet, laid end to end in blocks of about 64 KiB, each
// block compressed (deflate) or kept as it is. An entry holds only the number its bytes were added
// under. Compressed, a firm's calendar plans (164,501 rows, 24 MB stored) keep under 2 MB; kept as
// they are (an open on the UI thread, which does not spend the time to compress), they still take
// one allocation a block instead of one an entry.
//
// Made once, by the thread that reads or writes the box's file, then only read. A read of a
// compressed block keeps the last two blocks it decompressed, so that a reader going through the
// entries in the order they were added (key order) decompresses each block once. Not for two threads
// at once: it is read by whichever thread holds the box's entries, and travels with them when they
// are lent to a worker.
//
// One compression stream serves every block made, and one decompression stream and two buffers every
// block read until the read blocks are dropped: the program has the allocator map each buffer of
// 64 KiB or more on its own, and a stream and buffers per block cost more in mapping and unmapping
// pages than the compression itself.
class KeptBytes {
 public:
  enum class Form { plain, compressed };
  explicit KeptBytes(Form form = Form::plain) : m_form(form) {}

  // Adds the bytes of the next entry and returns its number: 0, 1, 2, ...
  quint32 append(QByteArrayView bytes);
  // Done adding: the last block is closed, and nothing is held beyond what the blocks take.
  void finish();

  // The bytes added under `number` (after finish), valid until the next read or drop.
  QByteArrayView at(quint32 number) const;
  // Lets go of the blocks decompressed for reading.
  void dropReadBlocks() const;

  // Entries longer than this start a block of their own, which holds them alone.
  static constexpr qsizetype kBlockBytes = 64 * 1024;

 private:
  struct Block {
    qsizetype at = 0;      // compressed: where its bytes start in m_stored
    qsizetype stored = 0;  // compressed: how many bytes of m_stored it takes
    qsizetype size = 0;    // its entries' bytes, uncompressed
    quint32 first = 0;     // the number of its first entry
    // Kept as they are: its bytes, made at their full size at once. One array grown to the whole
    // would be copied and its pages touched anew at each growth, on the UI thread that opens it.
    QByteArray plain;
  };
  struct ReadBlock {
    qsizetype block = -1;
    QByteArray bytes;
  };
  struct EndDeflate {
    void operator()(z_stream_s* stream) const;
  };
  struct EndInflate {
    void operator()(z_stream_s* stream) const;
  };
  void closeBlock();
  // Compresses `input`, the open block's bytes, to the end of the stored ones.
  void closeBlock(QByteArrayView input);
  const QByteArray& unpacked(qsizetype block) const;

  Form m_form;
  QByteArray m_stored;  // every compressed block, end to end
  std::vector<Block> m_blocks;
  std::vector<quint32> m_starts;  // where each entry starts in its block
  bool m_filling = false;         // the last block takes more entries
  QByteArray m_open;              // the last block's bytes until they are compressed
  std::unique_ptr<z_stream_s, EndDeflate> m_deflate;
  mutable std::unique_ptr<z_stream_s, EndInflate> m_inflate;
  mutable std::array<ReadBlock, 2> m_read;
  mutable int m_lastRead = 0;
};

}  // namespace platform
