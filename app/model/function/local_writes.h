#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

class AppHost;

// What the user is told when something they asked for could not be written on this device (a full
// disk, a folder that cannot be written), in the way sign-in tells a session it could not save: the
// error dialog "Attention !!" with `text`, such as "The task could not be saved on this device.
// Please try again.".
void tellNotWritten(AppHost& host, const QString& text);

// Completes a preference write the user asked for: when the store's file could not be written (the
// setting then reads back as it was) the user is told "The setting could not be saved on this
// device. Please try again.".
QCoro::Task<> saveSetting(QPointer<AppHost> host, QCoro::Task<bool> write);
