#pragma once

#include "control/crud/api_request.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

class AppHost;
class FormState;

// The sending of the MSL forms (activities, assessments, field reports, trainings).

// Validates every field of `form`, each showing its own message; when one is invalid, tells
// "Attention !!" / "You have forgotten some requirements." and answers false.
bool mslFormIsValid(AppHost& host, FormState& form);

// Posts `request`. On a reply whose "status" is "success" the form on top closes with "done", so
// that the list under it reloads, and "Success" / `successText` is told; the answer is true. Any
// other reply changes nothing and answers false: the form stays with what the user entered. When
// the backend cannot be reached, or the request fails, the request layer tells the user and the
// task fails, so that the form's button shows its error. `form` is the form's controller: when it
// has gone meanwhile (the user left the form), nothing is closed.
QCoro::Task<bool> sendMslForm(QPointer<AppHost> host, QPointer<QObject> form, ApiRequest request,
                              QString successText);
