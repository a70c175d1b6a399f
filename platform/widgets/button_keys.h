#pragma once

namespace platform {

// Enter presses the focused push or tool button, as Space does, in every window of the
// application: a desktop user expects either key to work on a button outside a dialog too (Qt
// presses a push button with Enter only inside a QDialog, and a tool button never). Installed once.
void installButtonKeys();

}  // namespace platform
