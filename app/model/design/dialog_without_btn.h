#pragma once

#include "model/design/dialog_kind.h"

#include "platform/state/router.h"

#include <QString>

class AppHost;

// The information dialog: the kind's header, the title centred in fontStyle18bold and the text
// centred below it (scrolling when long). No buttons: a tap outside or Escape closes it. Told
// through the feedback service, which records it; returns at once.
platform::DialogHandle dialogWithoutBtn(AppHost& host, const QString& title, const QString& text,
                                        DialogKind kind);
