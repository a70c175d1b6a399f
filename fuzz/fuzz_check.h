#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: the check that ends the run on a wrong answer (libFuzzer then keeps
// the input that caused it), and a reader that takes the input apart into the values a target needs.

#define FUZZ_CHECK(condition, what)                                                \
  do {                                                                             \
    if (!(condition)) {                                                            \
      std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n", __FILE__, __LINE__, \
                   QString(what).toUtf8().constData());                            \
      std::abort();                                                                \
    }                                                                              \
  } while (false)

namespace fuzz {

// Takes an input apart front to back; past its end every read gives zeros or empty bytes.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

  std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  quint64 number(int bytes) {
    quint64 value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | byte();
    return value;
  }
  // Bytes up to (not including) the next `separator`, or to the end.
  QByteArray until(char separator) {
    const std::size_t from = m_pos;
    while (m_pos < m_size && char(m_data[m_pos]) != separator) ++m_pos;
    QByteArray piece(reinterpret_cast<const char*>(m_data + from), qsizetype(m_pos - from));
    if (m_pos < m_size) ++m_pos;
    return piece;
  }
  QByteArray rest() {
    QByteArray piece(reinterpret_cast<const char*>(m_data + m_pos), qsizetype(m_size - m_pos));
    m_pos = m_size;
    return piece;
  }
  bool atEnd() const { return m_pos >= m_size; }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

}  // namespace fuzz
