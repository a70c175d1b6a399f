#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>

class AppHost;

// What building the first page after the splash (sign-in or home) would otherwise do inside its
// one frame: load the icon font and the header fonts, draw the fields' icons, decode the pictures.
// Done while the splash shows, one short step per turn of the event loop and the pictures on a
// worker, so that no turn takes a frame's time. Never fails: a step that cannot be done is left to
// the page, which does it itself. The placeholder of the lists' pictures is decoded too and, with
// `host`, the picture cache is opened: the first card with a picture did both in its turn.
QCoro::Task<> warmUpFirstPages(qreal devicePixelRatio, bool dark, QPointer<AppHost> host = {});
