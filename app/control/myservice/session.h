#pragma once

#include <QString>

#include <optional>

class AppHost;
namespace platform {
class Preferences;
}

// Reading the session keys of the preferences store.
platform::Preferences* preferencesOf(AppHost& host);
// The text under `key`, or nothing when it was never written (or is not a text).
std::optional<QString> sessionText(AppHost& host, const QString& key);
// The text under `key` as requests send it: "null" when absent.
QString sessionTextForm(AppHost& host, const QString& key);
// Company-wide users ("rule" "2") and MSL staff ("position" "MSL" or "MSL Junior").
bool isCompanyWideOrMsl(AppHost& host);
