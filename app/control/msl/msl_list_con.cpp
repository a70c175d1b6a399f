#include "control/msl/msl_list_con.h"

#include "model/design/dialog_with_btn.h"
#include "model/design/dialog_without_btn.h"
#include "model/function/page_actions.h"

#include "platform/state/router.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <utility>

MslListCon::MslListCon(AppHost& host, QObject* parent)
    : platform::Controller(parent), statusRequest(StatusRequest::non, this), m_host(host) {}

// The grid lets go of its rows on a worker; so does the controller when the page goes.
MslListCon::~MslListCon() { platform::releaseInBackground(std::move(m_rows)); }

quint64 MslListCon::startLoad() {
  statusRequest.set(StatusRequest::loading);
  update();
  return ++m_latestLoad;
}

void MslListCon::finishLoad(quint64 ticket, StatusRequest status, std::optional<platform::GridRows> rows) {
  // A later load is under way or done: its answer is the one to show.
  if (ticket != m_latestLoad) {
    if (rows) platform::releaseInBackground(std::move(*rows));
    return;
  }
  // The list replaced is freed on a worker, once the grid has let it go as well.
  if (rows) platform::releaseInBackground(std::exchange(m_rows, std::move(*rows)));
  statusRequest.set(status);
  update();
}

QCoro::Task<> MslListCon::openForm(QString route, QVariant arguments) {
  return form(Self(this), std::move(route), std::move(arguments));
}

QCoro::Task<> MslListCon::form(Self self, QString route, QVariant arguments) {
  if (!self) co_return;
  platform::Router* router = self->m_host.router();
  if (!router) co_return;
  const QVariant result = co_await router->toNamed(route, arguments);
  if (!self || result.toString() != QLatin1String("done")) co_return;
  co_await self->reloadAfterForm();
}

void MslListCon::askToDelete(const QString& question, std::function<QCoro::Task<>()> remove,
                             const QString& description, DialogKind kind) {
  const QPointer<AppHost> host(&m_host);
  const QPointer<MslListCon> self(this);
  dialogWithBtn(
      m_host, kind, question, QStringLiteral("Yes"),
      [self, remove] {
        if (self) platform::spawn("deleting an MSL record", remove());
      },
      QStringLiteral("No"),
      [host] {
        if (host) closeAllSnackbarsAction(*host);
      },
      DialogWithBtnOptions{.desc = description});
}

QCoro::Task<> MslListCon::deleteRecord(ApiRequest request) {
  return removeRecord(Self(this), std::move(request));
}

QCoro::Task<> MslListCon::removeRecord(Self self, ApiRequest request) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  std::optional<QJsonObject> reply;
  try {
    reply = co_await CrudUpdate(*host).postData(request);
  } catch (const AppException&) {
    // The request layer has told the user ("No Internet", "Unknown error"); the list stays.
  }
  if (!self) co_return;
  if (reply && crud_detail::isSuccess(*reply)) {
    co_await self->reload();
    if (!host) co_return;
    dialogWithoutBtn(*host, QStringLiteral("Success"), QStringLiteral("The selection has been deleted"),
                     DialogKind::success);
  }
  if (self) self->update();
}
