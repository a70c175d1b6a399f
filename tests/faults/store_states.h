#pragma once

#include <QString>
#include <QStringList>

// The writes that the kill tests stop: for each, the state a folder is prepared in and the one write
// that takes it to the next state. The child program makes them; the test reads back what is left.
namespace store_states {

// "add", "put", "replaceAll" (the box store) and "preferences" (the preferences plugin's file).
QStringList writes();

// Puts `folder` in the state before `write`.
void prepare(const QString& write, const QString& folder);
// Runs `write` on a prepared `folder`, to its end.
void run(const QString& write, const QString& folder);
// What `folder` holds as a comparable text; "damaged: ..." when it does not read whole, or a damaged
// file was moved aside.
QString summary(const QString& write, const QString& folder);

}  // namespace store_states
