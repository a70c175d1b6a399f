#pragma once

#include <QString>

#include <functional>

class QWidget;

// The body of a question dialog that asks one yes-or-no along with its answer: the title (bold, as
// the dialogs' titles are), the text, and below them a check box with its bold label, unticked at
// first; each tick or untick is handed to `onToggled`. For dialogWithBtn's `body`.
//
// Object names: "dialogTitle", "dialogText", "dialogCheck" (the check box), "dialogCheckLabel".
QWidget* checkedDialogBody(const QString& title, const QString& text, const QString& checkLabel,
                           std::function<void(bool checked)> onToggled);
