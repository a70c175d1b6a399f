#pragma once

#include "plugins/common/url_opener.h"

#include <QUrl>

namespace engine {
class Channels;
}

// Opens a web or mail address with the desktop's handler for it: "canLaunch" {url} -> whether it is
// one this plugin opens; "launch" {url} -> true when the desktop took it, false when nothing did,
// the error "invalid-url" for any other address. Addresses come from the backend, so only http(s)
// with a host and mailto are handed on: a file address or a scheme of some other program would let
// a server's text start a local program.
namespace url_launcher_plugin {
bool isLaunchable(const QUrl& url);
void registerWith(engine::Channels& channels, UrlOpener opener);
}  // namespace url_launcher_plugin
