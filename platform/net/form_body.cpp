/*
 * Joins percent-encoded key=value pairs with '&', in the order of the fields; a space becomes %20,
 * not '+'.
 */
#include "platform/net/form_body.h"

#include <QUrl>

namespace platform {

QByteArray encodeFormBody(const FormFields& fields) {
  QByteArray body;
  for (const auto& [key, value] : fields) {
    if (!body.isEmpty()) body.append('&');
    body.append(QUrl::toPercentEncoding(key));
    body.append('=');
    body.append(QUrl::toPercentEncoding(value));
  }
  return body;
}

}  // namespace platform
