#include "model/function/report_texts.h"

namespace {
// Writes `value` as `width` digits ending just before `end`; returns the new end.
char* digits(char* end, int value, int width) {
  for (int i = 0; i < width; ++i) {
    *--end = char('0' + value % 10);
    value /= 10;
  }
  return end;
}

// "yyyy-MM-dd" into text[0, 10); a year outside 0..9999 is not written by this form.
void writeDay(char* text, QDate day) {
  digits(text + 4, day.year(), 4);
  text[4] = '-';
  digits(text + 7, day.month(), 2);
  text[7] = '-';
  digits(text + 10, day.day(), 2);
}

bool writable(QDate day) { return day.isValid() && day.year() >= 0 && day.year() <= 9999; }
}  // namespace

QString reportDateTimeText(const QDateTime& at) {
  if (!at.isValid()) return {};
  const QDate day = at.date();
  if (!writable(day)) return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  const QTime time = at.time();
  char text[23];
  writeDay(text, day);
  text[10] = ' ';
  digits(text + 13, time.hour(), 2);
  text[13] = ':';
  digits(text + 16, time.minute(), 2);
  text[16] = ':';
  digits(text + 19, time.second(), 2);
  text[19] = '.';
  digits(text + 23, time.msec(), 3);
  return QString::fromLatin1(text, 23);
}

QString reportDayText(QDate day) {
  if (!day.isValid()) return {};
  if (!writable(day)) return day.toString(QStringLiteral("yyyy-MM-dd"));
  char text[10];
  writeDay(text, day);
  return QString::fromLatin1(text, 10);
}
