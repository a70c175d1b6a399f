// A part's name and file name in its Content-Disposition header, read the way a PHP backend reads
// that header (parameters split at ';' outside quotes, a backslash escaping a quote or a backslash
// inside them): the header stays one line, each parameter ends at its own closing quote, and the
// backend reads exactly the escaped name, from which the original comes back.
#include "fuzz_check.h"

#include "platform/net/http_gateway.h"

namespace {
// The parameter values of `header`, unquoted and unescaped as PHP's multipart reader does.
QList<QPair<QByteArray, QByteArray>> phpParameters(const QByteArray& header) {
  QList<QPair<QByteArray, QByteArray>> params;
  qsizetype pos = 0;
  while (pos < header.size()) {
    // One item up to the next ';' outside quotes.
    QByteArray item;
    while (pos < header.size() && header[pos] != ';') {
      const char c = header[pos];
      if (c == '"' || c == '\'') {
        item += header[pos++];
        while (pos < header.size() && header[pos] != c) {
          if (header[pos] == '\\' && pos + 1 < header.size() && header[pos + 1] == c) item += header[pos++];
          item += header[pos++];
        }
        if (pos < header.size()) item += header[pos++];
      } else {
        item += header[pos++];
      }
    }
    ++pos;
    item = item.trimmed();
    const qsizetype eq = item.indexOf('=');
    if (eq < 0) continue;
    QByteArray value = item.mid(eq + 1).trimmed();
    QByteArray text;
    const char quote = value.startsWith('"') ? '"' : '\0';
    for (qsizetype i = quote ? 1 : 0; i < value.size() && (!quote || value[i] != quote); ++i) {
      if (value[i] == '\\' && i + 1 < value.size() &&
          (value[i + 1] == '\\' || (quote && value[i + 1] == quote)))
        ++i;
      text += value[i];
    }
    params.append({item.left(eq).trimmed().toLower(), text});
  }
  return params;
}

QString unescaped(QByteArray escaped) {
  escaped.replace("%22", "\"").replace("%5C", "\\").replace("%0D", "\r").replace("%0A", "\n");
  return QString::fromUtf8(escaped);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  const QString name = QString::fromUtf8(input.until('\x01'));
  const QString fileName = QString::fromUtf8(input.rest());
  const QByteArray header = platform::multipartDisposition(name, fileName);
  FUZZ_CHECK(!header.contains('\r') && !header.contains('\n'), "the header breaks its line");
  const QList<QPair<QByteArray, QByteArray>> params = phpParameters(header);
  FUZZ_CHECK(params.size() == 2,
             QStringLiteral("the header reads as %1 parameters: ").arg(params.size()) + header);
  FUZZ_CHECK(params[0].first == "name" && params[0].second == platform::multipartFileName(name),
             "the name reads otherwise: " + params[0].second);
  FUZZ_CHECK(params[1].first == "filename" && params[1].second == platform::multipartFileName(fileName),
             "the file name reads otherwise: " + params[1].second);
  if (!fileName.contains(u'%'))
    FUZZ_CHECK(unescaped(params[1].second) == fileName, "the file name does not come back");
  return 0;
}
