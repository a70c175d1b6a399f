#pragma once

#include <QObject>
#include <QString>

// The text of one input, held by a screen's controller so that it outlives the widgets that show
// it (pages rebuild their fields; the text stays).
class TextController : public QObject {
  Q_OBJECT
 public:
  explicit TextController(QObject* parent = nullptr) : QObject(parent) {}
  explicit TextController(QString text, QObject* parent = nullptr)
      : QObject(parent), m_text(std::move(text)) {}

  const QString& text() const { return m_text; }
  void setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    emit textChanged(m_text);
  }
  void clear() { setText(QString()); }

 signals:
  void textChanged(const QString& text);

 private:
  QString m_text;
};
