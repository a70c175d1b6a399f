#pragma once

#include <QString>

// The state of a screen's request, shown by HandlingWidget. The order carries no meaning.
enum class StatusRequest { non, loading, success, fail, serverfailure, serverException, offlinefailure };

// "StatusRequest." followed by the value's name.
QString toString(StatusRequest status);
