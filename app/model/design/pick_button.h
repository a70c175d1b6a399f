#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Section;
}

// The button of a form that picks a file, in `section`: `emptyText` on the accent while no file is
// chosen; red with `chosenPrefix`, the chosen file's name (shortened in its middle to `nameWidth`,
// whole in the tooltip), a line break and " Click again if you want to change" once one is. One button
// throughout, so that it keeps the focus when a file is chosen.
void rebuildPickButton(platform::Section* section, const std::optional<QString>& chosen,
                       const QString& emptyText, const QString& chosenPrefix, const QString& objectName,
                       std::function<void()> onTap, int nameWidth = 200);
