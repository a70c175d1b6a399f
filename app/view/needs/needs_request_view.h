#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class HandlingWidget;
class NeedsRequestCon;
struct NeedsModel;
namespace platform {
class PageContext;
class CardList;
}  // namespace platform

// "/NeedsRequsetView": the help requests, one card each. A "Medical Rep." sees those they raised
// ("Request for:" and the role with the leader) with a "Reminder" button; anybody else sees those
// addressed to them with a "Done" button. The back gesture goes to "/home".
class NeedsRequsetView : public QWidget {
  Q_OBJECT
 public:
  NeedsRequsetView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

  // A day as the cards show it: day/month/year without leading zeros ("5/3/2024").
  static QString dayText(const QDateTime& when);

 private:
  void rebuild();
  QWidget* card(const NeedsModel& request);

  AppHost& m_host;
  QPointer<NeedsRequestCon> m_controller;
  HandlingWidget* m_handling;
  platform::CardList* m_list;
};
