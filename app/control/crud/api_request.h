#pragma once

#include "platform/net/form_body.h"

#include <QString>

#include <optional>

// One call of a backend endpoint: its path and the form fields it is sent, in the order the
// backend reads them. Each feature builds its calls in its own requests file (one function per
// endpoint); a helper of the request layer sends them and gives the failure behaviour the caller
// chose it for.
struct ApiRequest {
  QString path;                     // under <base>/API2/
  platform::FormFields fields;      // "dbName" is put in front of them by the helper
  std::optional<QString> database;  // "dbName": the tenant (the session's "company") when none
};
