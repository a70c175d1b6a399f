/*
 * Passes on the gateway's probe task as it is, without a coroutine of its own.
 */
#include "model/function/checknet.h"

#include "app_host.h"

#include "platform/net/http_gateway.h"

QCoro::Task<bool> checkNet(AppHost& host) { return host.gateway().probe(); }
