// The form-body encoder against the decoder of a PHP backend ('+' is a blank, %XX a byte, UTF-8):
// whatever the keys and values, the backend reads back every field as it was given, in order.
#include "fuzz_check.h"

#include "fake_backend.h"

#include "platform/net/form_body.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  platform::FormFields fields;
  // Fields are separated by 0x01 and a key from its value by 0x02; text that is not UTF-8 arrives as
  // the replacement character, as it would from a text field.
  while (!input.atEnd()) {
    const QByteArray field = input.until('\x01');
    const qsizetype split = field.indexOf('\x02');
    QString key = QString::fromUtf8(split < 0 ? field : field.left(split));
    QString value = QString::fromUtf8(split < 0 ? QByteArray() : field.mid(split + 1));
    // The backend cannot tell a field with an empty name and value from none at all; no caller sends one.
    if (key.isEmpty()) key = QStringLiteral("dbName");
    fields.append({key, value});
  }
  const QByteArray body = platform::encodeFormBody(fields);
  for (const char c : body) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       QByteArrayView("-._~%&=").contains(c);
    FUZZ_CHECK(plain, QStringLiteral("the body holds a raw byte %1").arg(int(quint8(c))));
  }
  const QList<QPair<QString, QString>> decoded = testing_support::decodeFormBody(body);
  FUZZ_CHECK(decoded.size() == fields.size(),
             QStringLiteral("%1 fields sent, %2 read").arg(fields.size()).arg(decoded.size()));
  for (qsizetype i = 0; i < fields.size(); ++i) {
    FUZZ_CHECK(decoded[i].first == fields[i].first, "a key was read otherwise: " + decoded[i].first);
    FUZZ_CHECK(decoded[i].second == fields[i].second, "a value was read otherwise: " + decoded[i].second);
  }
  return 0;
}
