/*
 * Fills the backend address and time server from build macros; the limits keep their initialisers.
 */
#include "config/app_config.h"

AppConfig AppConfig::defaults() {
  AppConfig config;
  config.base = QUrl(QStringLiteral(VELMORA_BACKEND_URL));
  config.timeServer = QStringLiteral(VELMORA_TIME_SERVER);
  config.timePort = quint16(VELMORA_TIME_PORT);
  return config;
}
