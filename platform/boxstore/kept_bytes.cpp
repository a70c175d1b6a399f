#include "platform/boxstore/kept_bytes.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace platform {

namespace {
// Raw deflate: the blocks need no header or checksum of their own.
constexpr int kWindowBits = -15;

// Room for `more` bytes after the end, doubling: QByteArray's append (through insert) copies the
// whole array again on most appends of a long one.
void makeRoom(QByteArray& bytes, qsizetype more) {
  const qsizetype needed = bytes.size() + more;
  if (needed > bytes.capacity()) bytes.reserve(std::max(needed, 2 * bytes.capacity()));
}
}  // namespace

void KeptBytes::EndDeflate::operator()(z_stream_s* stream) const {
  deflateEnd(stream);
  delete stream;
}

void KeptBytes::EndInflate::operator()(z_stream_s* stream) const {
  inflateEnd(stream);
  delete stream;
}

quint32 KeptBytes::append(QByteArrayView bytes) {
  const auto number = quint32(m_starts.size());
  // A long value does not make the small ones beside it cost its decompression.
  if (m_filling && m_blocks.back().size > 0 && m_blocks.back().size + bytes.size() > kBlockBytes)
    closeBlock();
  if (!m_filling) {
    m_blocks.push_back({m_stored.size(), 0, 0, number, {}});
    if (m_form == Form::plain) m_blocks.back().plain.reserve(std::max(kBlockBytes, bytes.size()));
    m_filling = true;
  }
  Block& block = m_blocks.back();
  m_starts.push_back(quint32(block.size));
  block.size += bytes.size();
  if (m_form == Form::compressed && block.size == bytes.size() && bytes.size() >= kBlockBytes) {
    // A block of its own (a whole list under one key, tens of megabytes): compressed from where it
    // is rather than copied first.
    closeBlock(bytes);
    return number;
  }
  QByteArray& into = m_form == Form::compressed ? m_open : block.plain;
  makeRoom(into, bytes.size());
  into.append(bytes);
  if (block.size >= kBlockBytes) closeBlock();
  return number;
}

void KeptBytes::closeBlock() { closeBlock(m_open); }

void KeptBytes::closeBlock(QByteArrayView input) {
  Block& block = m_blocks.back();
  if (m_form == Form::compressed) {
    if (!m_deflate) {
      std::unique_ptr<z_stream_s, EndDeflate> stream(new z_stream_s{});
      // Ending a stream that was not made does nothing.
      if (deflateInit2(stream.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, kWindowBits, 8, Z_DEFAULT_STRATEGY) !=
          Z_OK)
        throw std::bad_alloc();
      m_deflate = std::move(stream);
    } else {
      deflateReset(m_deflate.get());
    }
    z_stream_s& stream = *m_deflate;
    const uLong bound = deflateBound(&stream, uLong(input.size()));
    // Straight into the end of the blocks.
    makeRoom(m_stored, qsizetype(bound));
    m_stored.resize(block.at + qsizetype(bound));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(m_stored.data() + block.at);
    stream.avail_out = uInt(bound);
    // Room for the bound is room for the whole block.
    [[maybe_unused]] const int done = deflate(&stream, Z_FINISH);
    Q_ASSERT(done == Z_STREAM_END);
    m_stored.resize(block.at + qsizetype(bound - stream.avail_out));
    m_open.resize(0);  // its room is used again for the next block
  }
  block.stored = m_stored.size() - block.at;
  m_filling = false;
}

void KeptBytes::finish() {
  if (m_filling) closeBlock();
  if (m_form == Form::plain && !m_blocks.empty()) m_blocks.back().plain.squeeze();
  m_deflate.reset();
  m_open = QByteArray();
  m_stored.squeeze();
  m_blocks.shrink_to_fit();
  m_starts.shrink_to_fit();
}

QByteArrayView KeptBytes::at(quint32 number) const {
  Q_ASSERT(!m_filling && number < m_starts.size());
  // The block whose first entry is the last one at or before `number`.
  const auto next = std::upper_bound(m_blocks.begin(), m_blocks.end(), number,
                                     [](quint32 n, const Block& block) { return n < block.first; });
  const Block& block = *std::prev(next);
  const quint32 nextFirst = next == m_blocks.end() ? quint32(m_starts.size()) : next->first;
  const qsizetype start = m_starts[number];
  const qsizetype end = number + 1 < nextFirst ? qsizetype(m_starts[number + 1]) : block.size;
  if (start == end) return QByteArrayView();
  const char* data = m_form == Form::compressed ? unpacked(std::prev(next) - m_blocks.begin()).constData()
                                                : block.plain.constData();
  return QByteArrayView(data + start, end - start);
}

const QByteArray& KeptBytes::unpacked(qsizetype index) const {
  for (int i = 0; i < int(m_read.size()); ++i) {
    if (m_read[i].block != index) continue;
    m_lastRead = i;
    return m_read[i].bytes;
  }
  if (!m_inflate) {
    std::unique_ptr<z_stream_s, EndInflate> stream(new z_stream_s{});
    if (inflateInit2(stream.get(), kWindowBits) != Z_OK) throw std::bad_alloc();
    m_inflate = std::move(stream);
  } else {
    inflateReset(m_inflate.get());
  }
  // In the place of the one read longer ago, in its room when that is enough.
  m_lastRead = 1 - m_lastRead;
  ReadBlock& read = m_read[m_lastRead];
  const Block& block = m_blocks[size_t(index)];
  read.block = -1;
  read.bytes.resize(block.size);
  z_stream_s& stream = *m_inflate;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_stored.constData() + block.at));
  stream.avail_in = uInt(block.stored);
  stream.next_out = reinterpret_cast<Bytef*>(read.bytes.data());
  stream.avail_out = uInt(block.size);
  // The block was compressed here from values checked as they were written or read.
  [[maybe_unused]] const int done = inflate(&stream, Z_FINISH);
  Q_ASSERT(done == Z_STREAM_END && stream.avail_out == 0);
  read.block = index;
  return read.bytes;
}

void KeptBytes::dropReadBlocks() const {
  for (ReadBlock& read : m_read) read = ReadBlock();
  m_inflate.reset();
}

}  // namespace platform
