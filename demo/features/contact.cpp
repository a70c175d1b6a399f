/*
 * Appends each contact message to the run's ContactMessages in order of arrival and answers
 * success without checking the fields; the handler holds a pointer to the backend, which must
 * outlive it.
 */
#include "features/contact.h"

#include "demo_backend.h"
#include "demo_replies.h"

namespace demo::features {

void contact(DemoBackend& backend) {
  DemoBackend* demo = &backend;
  backend.on(QStringLiteral("contact/contactus.php"), kTenant, [demo](const DemoBackend::Request& request) {
    demo->state<ContactMessages>().list.append(
        {request.field(QStringLiteral("toEmail")), request.field(QStringLiteral("message")),
         request.field(QStringLiteral("userID")), request.field(QStringLiteral("userName")),
         request.field(QStringLiteral("type"))});
    return success();
  });
}

}  // namespace demo::features
