#pragma once

#include "model/design/dialog_kind.h"
#include "model/theme/app_colors.h"

#include "platform/state/router.h"

#include <QColor>
#include <QString>

#include <functional>

class AppHost;
class QWidget;

struct DialogWithBtnOptions {
  QWidget* body = nullptr;  // replaces the title and the text when given
  QColor btnCancelColor = QColor::fromRgba(AppColors::kDestructiveRed);
  QString desc;
};

// The question dialog: the kind's header, the title (fontStyleDefaultBold), the optional text, and two
// buttons of equal width: the left one on btnCancelColor, the right one on the accent. A button first
// closes the dialog, then runs its action; a tap outside closes it and runs neither. Told through
// the feedback service, which records it (and may answer it for a test); returns at once.
platform::DialogHandle dialogWithBtn(AppHost& host, DialogKind kind, const QString& title,
                                     const QString& leftText, std::function<void()> onLeft,
                                     const QString& rightText, std::function<void()> onRight,
                                     DialogWithBtnOptions options = {});
