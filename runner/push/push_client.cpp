/*
 * Marks the client as configured and passes registration tokens to the delegate, dropping them
 * while none is set.
 */
#include "push/push_client.h"

PushClient::PushClient(QObject* parent) : QObject(parent) {}

void PushClient::configure() { m_configured = true; }

void PushClient::reportRegistrationToken(const std::optional<QString>& token) {
  if (m_delegate) m_delegate->messagingDidReceiveRegistrationToken(*this, token);
}
