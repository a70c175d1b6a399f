#pragma once

#include <QString>

namespace engine {
class Channels;
}

// The name of the machine's time zone, as the IANA database knows it ("Asia/Baghdad"). The zone is
// read at every call, so a change of the machine's zone while the application runs is seen at once.
namespace timezone_plugin {

// Answers "getLocalTimezone" on the time-zone channel. `zoneId` empty: the machine's zone; tests
// hand in a fixed name.
void registerWith(engine::Channels& channels, QString zoneId = {});

}  // namespace timezone_plugin
