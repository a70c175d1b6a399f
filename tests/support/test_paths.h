#pragma once

#include <QString>

namespace testing_support {

// A program built beside the test programs (the runner, the demo backend, a test's child).
QString programPath(const QString& name);
// Where a picture of a screen goes, for a human to look at: the folder "screens" beside the
// programs' folder, made when missing.
QString picturePath(const QString& name);

}  // namespace testing_support
