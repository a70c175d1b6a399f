#include "control/users/usersview.h"

#include "app_host.h"
#include "control/crud/reply_reading.h"
#include "model/function/search_filters.h"

#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QJsonArray>

namespace {
bool nameHolds(const QJsonObject& row, const QString& query) {
  const QJsonValue name = row.value(QStringLiteral("users_name"));
  return name.isString() && containsIgnoringCase(name.toString(), query);
}
}  // namespace

UsersView::UsersView(AppHost& host, QObject* parent)
    : platform::Controller(parent),
      searchInput(this),
      m_host(host),
      m_usersData(host),
      m_search(nameHolds, [this](QList<QJsonObject> shown) {
        platform::releaseInBackground(std::exchange(shownUsers, std::move(shown)));
        update();
      }) {}

// A firm's directory runs to tens of thousands of rows: leaving the page, or a reload, frees them on a
// worker rather than in the turn that takes the user home.
UsersView::~UsersView() { platform::releaseInBackground(std::move(allUsers), std::move(shownUsers)); }

void UsersView::onInit() { platform::spawn("loading the colleagues", getData()); }

QCoro::Task<> UsersView::getData() { return load(Self(this)); }

QCoro::Task<> UsersView::load(Self self) {
  if (!self) co_return;
  self->statusRequest = StatusRequest::loading;
  self->update();
  RequestResult<crud_detail::ObjectRows> result = co_await self->m_usersData.getData();
  if (!self) co_return;
  if (result.isFailure()) {
    self->statusRequest = result.failure();
    self->update();
    co_return;
  }
  self->statusRequest = StatusRequest::success;
  if (result.value().success) {
    // A search under way went through the rows this load replaces.
    self->m_search.drop();
    QList<QJsonObject> former = std::exchange(self->allUsers, std::move(result.value().rows));
    platform::releaseInBackground(std::move(former), std::exchange(self->shownUsers, self->allUsers));
  } else {
    self->statusRequest = StatusRequest::fail;
  }
  self->update();
}

void UsersView::filterData(const QString& query) { m_search.filter(allUsers, query); }
