/*
 * Turns a caught error into display text, keeping AppException's prefix from being doubled.
 */
#include "model/class/app_exception.h"

QString errorText(const std::exception& error) {
  if (const auto* app = dynamic_cast<const AppException*>(&error)) return app->text();
  return QStringLiteral("Exception: %1").arg(QString::fromUtf8(error.what()));
}
