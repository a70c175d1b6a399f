#!/usr/bin/env bash
# Checks the include lines against the layers of the codebase and names every line that crosses one:
#   - the host and the platform know nothing of the application (engine/ and platform/ include
#     no header of app/);
#   - records (app/model/class/) and controllers (app/control/) include no view (app/view/, the
#     splash page);
#   - views reach neither the preferences store nor the engine's channels: they go through their
#     controller (and the session facade) instead;
#   - no part of the application but the session facade includes the preferences client.
# Reads the sources only; takes well under a second. Exit status 1 when a line crosses a layer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

status=0
# Prints the matching include lines of the files under the given paths; `pattern` is an extended
# regular expression for the quoted include's path.
includes() {
  local pattern="$1"
  shift
  grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(${pattern})\"" "$@" || true
}
report() {
  local rule="$1" lines="$2"
  if [ -n "$lines" ]; then
    while IFS= read -r line; do echo "$line  <- $rule"; done <<<"$lines"
    status=1
  fi
}

app_headers='app_host\.h|main\.h|my_app\.h|routes\.h|splash_screen\.h|config/[^"]*|control/[^"]*|model/[^"]*|view/[^"]*'
report "the host and the platform include nothing of the application" \
  "$(includes "$app_headers" engine platform)"

views='view/[^"]*|splash_screen\.h'
report "a record or a controller includes a view" \
  "$(includes "$views" app/model/class app/control)"

view_files=(app/view app/splash_screen.h app/splash_screen.cpp)
report "a view reaches the preferences store (go through its controller and the session)" \
  "$(includes 'platform/preferences/[^"]*|control/myservice/my_service\.h' "${view_files[@]}")"
report "a view reaches the engine's channels (go through its controller)" \
  "$(includes 'engine/channels\.h|engine/plugin_channels\.h' "${view_files[@]}")"

report "only the session facade holds the preferences client" \
  "$(includes 'platform/preferences/[^"]*' app |
    grep -vE '^app/control/myservice/(session|my_service)\.cpp:' || true)"

if [ "$status" -ne 0 ]; then
  echo "check-layers: the lines above cross a layer (see the README's \"Layers\")." >&2
fi
exit "$status"
