#pragma once

#include "control/homepage/home_tiles.h"
#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"
#include "platform/state/router.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <optional>

class AppHost;
class MyService;
class NotificationController;

// The one controller of the home screen: the page builds it and hands it to its Home and Settings
// tabs.
//
// Session refresh (updatePreference), each step waiting for the one before:
//   post users/profile.php (database "users", "id")   not a success: nothing changes
//   the row's values                                   not a text, number or null: nothing is written
//   network time                                       no time: nothing is written
//   unsubscribe the saved topics, signal an update
//   write username, position, zone, email, rule, company, then timeEnter
//   subscribe the new topics, signal an update, "/home" anew
class HomePageCon : public platform::Controller {
  Q_OBJECT
 public:
  struct TabItem {
    char16_t icon;
    QString label;
  };

  explicit HomePageCon(AppHost& host, QObject* parent = nullptr);

  MyService* service;
  NotificationController* notificationController;
  platform::Observable<int> tabIndex;
  TextController searchController;
  platform::Observable<QString> searchText;
  TextController messageController;
  TextController messageTypeController;
  FormState contactFormKey;
  const QStringList hoursList;                  // "00:00" .. "23:00"
  const QList<QPair<QString, int>> dayOptions;  // "Same Day" 0, "Next Day" 1, "In Two Days" 2
  const QList<QVariantMap> colorOptions;        // {"name", "color": ARGB as an integer}
  const QList<TabItem> tabItems;                // Home, Profile, Report, Search, Settings
  platform::DialogHandle contactDialog = 0;     // the open contact dialog, closed by a sent message

  void onInit() override;

  QCoro::Task<> updatePreference();
  // True when the preference "rule" is "0".
  bool mslVisible() const;
  // The Home tab's tiles for the session's role, job title and tenant.
  HomeTiles tiles() const;

  // Validates the contact form and posts it. Throws when the request fails, after the request
  // layer has told the user.
  QCoro::Task<> sendContact();
  // Ends the session: unsubscribes the topics, clears the preferences and the user's boxes, then
  // "/SignIn". When the preferences cannot be cleared it says so and the session goes on, signed
  // in. Never throws.
  QCoro::Task<> signOut();

  // The late-entry colouring of the report database, as the Settings dialog shows and sets it:
  // each choice is written at once.
  qint64 lateEntryDay() const;                   // "day", 1 when never chosen
  qint64 lateEntryHour() const;                  // "hours", 12 when never chosen
  std::optional<qint64> lateEntryColor() const;  // "color" as ARGB
  // The option of the stored colour (the first that matches), "Red" when none does.
  QString lateEntryColorName() const;
  void chooseDay(const QString& name);    // one of dayOptions
  void chooseHour(const QString& hour);   // "HH:00"
  void chooseColor(const QString& name);  // one of colorOptions

  // Hands shareText() to the platform's share facility; its outcome changes nothing.
  void share();
  // The product's web address, at the end of the shared text.
  static const QString& webAddress();
  // What "Share the Velmora" hands the share facility.
  static QString shareText();

  // The boxes sign-out empties, in order; "notesbox", "task" and "planBox" are kept for the next
  // session.
  static const QStringList& signOutClearedBoxes();
  // The end of a session as sign-out ends it, on the app-wide service and the host only (which
  // outlive every page), so that once begun it ends on the sign-in page even when the page that
  // began it goes meanwhile. True when the session has ended; false when the preferences could not
  // be cleared (the user has been told, and stays signed in) or the application is closing.
  static QCoro::Task<bool> endSession(QPointer<AppHost> host, QPointer<MyService> service);

 private:
  static QCoro::Task<> refresh(QPointer<HomePageCon> self);
  static QCoro::Task<> send(QPointer<HomePageCon> self);

  AppHost& m_host;
  QTimer m_firstFetch;
};
