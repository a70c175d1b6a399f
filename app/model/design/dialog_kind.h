#pragma once

#include <QString>

// The kinds of the shared dialogs: each picks the picture of the round header on the dialog's top
// edge; noHeader has none.
enum class DialogKind { info, infoReverse, warning, error, success, question, noHeader };

// The kind's name, as the feedback service records it ("info", "infoReverse", ... "noHeader").
QString toneOf(DialogKind kind);
// The kind named so; noHeader for a name of none.
DialogKind dialogKindOf(const QString& tone);
