#include "settle.h"

#include "app_host.h"

#include "platform/net/http_gateway.h"
#include "platform/state/dialog_layer.h"
#include "platform/state/navigator.h"
#include "platform/state/router.h"
#include "platform/widgets/card_list.h"
#include "platform/widgets/data_grid.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace testing_support {

namespace {
constexpr int kLongestTurnMs = 30000;  // only a hung loop takes this long

bool anyExchangeUnderWay(AppHost& host) {
  // Qt makes every reply a child of its manager and keeps it there until it is deleted.
  const auto replies = host.gateway().manager()->findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
  for (const QNetworkReply* reply : replies)
    if (reply->isRunning()) return true;
  return false;
}

bool isEntering(platform::Router& router) {
  if (router.view() && router.view()->transition()) return true;
  // A change of theme fades a picture of the old colours out over the window.
  if (router.view() && router.view()->window()->findChild<QWidget*>(QStringLiteral("themeFade"))) return true;
  // A card list builds the cards that came into view over the next turns.
  if (router.view())
    for (const platform::CardList* list : router.view()->window()->findChildren<platform::CardList*>())
      if (list->isVisible() && list->hasRowsToBuild()) return true;
  // A long grid sorts and filters on a worker, and shows the rows a few turns later.
  if (router.view())
    for (const platform::DataGrid* grid : router.view()->window()->findChildren<platform::DataGrid*>())
      if (grid->isVisible() && grid->rowsPending()) return true;
  for (QWidget* content : router.openDialogs()) {
    const auto* layer = qobject_cast<platform::DialogLayer*>(content->parentWidget());
    if (layer && layer->isEntering()) return true;
  }
  return false;
}
}  // namespace

bool runPosted(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    auto reached = std::make_shared<bool>(false);
    // Queued behind everything posted before it: when it runs, they have.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    if (!QTest::qWaitFor([&reached] { return *reached; }, kLongestTurnMs)) return false;
  }
  return true;
}

bool waitPast(int ms) {
  auto fired = std::make_shared<bool>(false);
  QTimer::singleShot(ms, Qt::PreciseTimer, QCoreApplication::instance(), [fired] { *fired = true; });
  if (!QTest::qWaitFor([&fired] { return *fired; }, ms + kLongestTurnMs)) return false;
  return runPosted();
}

bool waitForQuietNetwork(AppHost& host, int timeoutMs) {
  const QPointer<AppHost> alive(&host);
  const QDeadlineTimer deadline(timeoutMs);
  int quietTurns = 0;
  while (quietTurns < 2) {
    if (!runPosted(2) || !alive) return false;
    if (!anyExchangeUnderWay(host)) {
      ++quietTurns;
      continue;
    }
    quietTurns = 0;
    const int left = int(qMax<qint64>(0, deadline.remainingTime()));
    if (!QTest::qWaitFor([&] { return !alive || !anyExchangeUnderWay(host); }, left)) return false;
  }
  return true;
}

bool waitForStillScreen(platform::Router& router, int timeoutMs) {
  if (!QTest::qWaitFor([&router] { return !isEntering(router); }, timeoutMs)) return false;
  return runPosted();
}

}  // namespace testing_support
