#pragma once

#include <QList>
#include <QString>

#include <optional>

// Where a tile of the Home tab leads, decided by the session's role ("rule"), job title
// ("position") and tenant ("company"), each compared exactly.
struct HomeTile {
  QString caption;
  char16_t icon;
  QString route;
  bool replaceAll;  // else opened on top of the home screen
};
struct HomeTiles {
  QList<HomeTile> services;
  QList<HomeTile> dashboard;
};
HomeTiles homeTiles(const std::optional<QString>& rule, const std::optional<QString>& position,
                    const std::optional<QString>& company);
