#pragma once

#include <QSet>
#include <QString>

#include <optional>

// Makes equal texts of a list's records one text: a month of reports repeats its zone, class,
// speciality, products and notes on every row, and a region's doctors their clinic times and
// status. Read from a reply, each row's texts are copies of their own; held once each, tens of
// thousands of rows cost a fraction of the memory. Used while a list is read (on a worker), then
// dropped.
class SharedTexts {
 public:
  void share(QString& text) {
    if (text.isEmpty()) return;
    const auto seen = m_texts.constFind(text);
    if (seen != m_texts.constEnd())
      text = *seen;
    else
      m_texts.insert(text);
  }
  void share(std::optional<QString>& text) {
    if (text) share(*text);
  }

 private:
  QSet<QString> m_texts;
};
