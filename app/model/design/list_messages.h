#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the forms' pickers show in place of a list: a reload running, or a message about what the
// list found.

// A spinner of `spinnerSize` in the accent colour with a bold line of `text` under it, `gap` apart,
// both centred; named `objectName`.
QWidget* loadingBlock(const QString& text, const QString& objectName, int spinnerSize, int gap);

// A centred bold message ("searchMessage") with a button under it ("searchMessageButton") that runs
// `action`; no button when `buttonText` is empty.
QWidget* messageBlock(const QString& text, const QString& buttonText, std::function<void()> action);
