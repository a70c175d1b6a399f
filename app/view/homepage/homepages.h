#pragma once

#include "control/homepage/home_tiles.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppHost;
class HomePageCon;
class QToolButton;

// A service tile of the Home tab: a rounded card with the icon over the title (two lines at most,
// cut with an ellipsis); tapping the card runs `onTap`. 100 wide.
class CategoryTile : public QWidget {
  Q_OBJECT
 public:
  CategoryTile(char16_t icon, QString title, std::function<void()> onTap, QWidget* parent = nullptr);

  char16_t icon() const { return m_icon; }
  const QString& title() const { return m_title; }
  QWidget* card() const { return m_card; }

 private:
  char16_t m_icon;
  QString m_title;
  QWidget* m_card;
};

// The Home tab: the quick search for doctors and pharmacies, then the "Services" and the
// "Dashboard" tiles of the user's role.
//
// Object names: "homePages", "quickSearchField" (its editor "fieldEditor"), "quickSearchSend",
// "servicesTiles", "dashboardTiles", "categoryTile" (each tile) with "categoryTileCard".
class HomePages : public QWidget {
  Q_OBJECT
 public:
  // `controller` is the home screen's.
  HomePages(AppHost& host, HomePageCon* controller, QWidget* parent = nullptr);

  QList<CategoryTile*> serviceTiles() const;
  QList<CategoryTile*> dashboardTiles() const;

 private:
  QWidget* tileGroup(const QList<HomeTile>& tiles, const QString& objectName);
  void open(const HomeTile& tile);
  void quickSearch();

  AppHost& m_host;
  QPointer<HomePageCon> m_controller;
  QWidget* m_services = nullptr;
  QWidget* m_dashboard = nullptr;
};

// The English texts of the update prompt. This platform has no update source, so the prompt never
// shows and the Home tab shows its content directly; the texts are kept with the language they
// were written for. Any other language uses the update facility's own texts.
class CustomUpdateMessages {
 public:
  enum class Message { title, body, prompt, buttonLater, buttonUpdate };
  // The system's language code; "en" when it gives none.
  explicit CustomUpdateMessages(QString languageCode = {});

  const QString& languageCode() const { return m_languageCode; }
  // The text, or nothing when the language is not English. The body keeps the placeholders
  // {{appName}}, {{currentInstalledVersion}} and {{currentAppStoreVersion}} for the prompt to fill.
  std::optional<QString> message(Message message) const;

 private:
  QString m_languageCode;
};
