#pragma once

#include <functional>
#include <vector>

class QWidget;

namespace platform {

// The parts of a page built over the turns after its build, so that no turn builds and polishes a
// whole page: each part two turns after the build or the part before it. The turn between runs
// what was posted before it: the layouts and the polish of what was just made (Qt polishes a widget
// made under a parent on show in the turn after), and after the page's build the deletion of the
// page it replaced, with that page's controllers. The page is incomplete until its last part and
// what that part posted have run, so its transition takes its picture with every part there, laid
// out (see setPageComplete). A part runs only while the page exists.
//
// Build each part into a parent already on the page: its widgets are then polished once. A part
// built apart and put in place whole is shown at once, and polished in its own turn.
void buildPartsLater(QWidget* page, std::vector<std::function<void()>> parts);

}  // namespace platform
