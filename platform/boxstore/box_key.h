#pragma once

#include <QDebug>
#include <QString>

#include <variant>

namespace platform {

// The key of a box entry: an integer (given by add) or a text (given by put). Integer keys sort
// before text keys; integers ascending, texts by their characters.
class BoxKey {
 public:
  BoxKey(qint64 key) : m_key(key) {}
  BoxKey(int key) : m_key(qint64(key)) {}
  BoxKey(QString key) : m_key(std::move(key)) {}
  BoxKey(const char* key) : m_key(QString::fromUtf8(key)) {}

  bool isInt() const { return std::holds_alternative<qint64>(m_key); }
  qint64 toInt() const { return isInt() ? std::get<qint64>(m_key) : -1; }
  QString toText() const {
    return isInt() ? QString::number(std::get<qint64>(m_key)) : std::get<QString>(m_key);
  }

  friend bool operator==(const BoxKey& a, const BoxKey& b) { return a.m_key == b.m_key; }
  friend bool operator<(const BoxKey& a, const BoxKey& b) {
    if (a.isInt() != b.isInt()) return a.isInt();
    if (a.isInt()) return std::get<qint64>(a.m_key) < std::get<qint64>(b.m_key);
    return std::get<QString>(a.m_key) < std::get<QString>(b.m_key);
  }

 private:
  std::variant<qint64, QString> m_key;
};

inline QDebug operator<<(QDebug debug, const BoxKey& key) {
  QDebugStateSaver saver(debug);
  if (key.isInt())
    debug.nospace() << key.toInt();
  else
    debug.nospace() << '"' << key.toText() << '"';
  return debug;
}

}  // namespace platform
