#pragma once

#include "app_host.h"
#include "control/crud/crud.h"
#include "model/class/statusrequest.h"
#include "model/design/dialog_kind.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"
#include "platform/tasks/on_worker.h"
#include "platform/tasks/release_in_background.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/typed_items.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

// What the lists of MSL records share (activities, assessments, field reports, trainings): the load
// of the list into the grid's records, the form opened to add or edit one that reloads the list
// when it returns "done", and the delete with its question.
//
// Load: the request state is loading while a load runs, then success with the new records, or the
// failure kind the request layer gave (the records shown stay). When the backend cannot be reached,
// the request layer says so and the state stays loading until the screen is opened again. When
// loads overlap (a reload, a new choice of the period), the last one started decides: the reply to
// an older one is dropped.
//
// A list of tens of thousands of records costs the UI thread nothing that grows with it: the
// records are wrapped as the grid's items, and its rows made, on a worker, and a reply equal to
// the list shown keeps the list shown (its sort and selection); the list replaced is freed on a
// worker too.
class MslListCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit MslListCon(AppHost& host, QObject* parent = nullptr);
  ~MslListCon() override;

  platform::Observable<StatusRequest> statusRequest;

  // The grid's records as the backend sent them, in its order; replaced whole by each load.
  const QVariantList& rows() const { return m_rows.records(); }
  // The same made ready for a grid, taken in one step whatever their count. A load whose reply
  // equals the list shown keeps this very object: a view that gave it to its grid has nothing to do.
  const platform::GridRows& gridRows() const { return m_rows; }

  // The record type's own reload (the load the list started with), also after a delete.
  virtual QCoro::Task<> reload() = 0;
  // The reload after the form returned "done": the same, unless the record type says otherwise.
  virtual QCoro::Task<> reloadAfterForm() { return reload(); }

 protected:
  AppHost& host() const { return m_host; }

  // Loads `request`'s rows as records of T.
  template <class T>
  QCoro::Task<> loadList(ApiRequest request, RowDecoder<T> reader) {
    return load<T>(QPointer<MslListCon>(this), std::move(request), reader);
  }
  // Opens the form at `route` on top (with the arguments of an edit, or none to add) and reloads
  // the list when the form returns "done".
  QCoro::Task<> openForm(QString route, QVariant arguments = {});
  // Asks `question` (the dialog's title, with `description` under it when given): the red "Yes" runs
  // `remove` (only while this controller lives), "No" only dismisses the snackbars. Returns at once.
  void askToDelete(const QString& question, std::function<QCoro::Task<>()> remove,
                   const QString& description = {}, DialogKind kind = DialogKind::info);
  // Posts `request`; on "success" reloads, then tells "The selection has been deleted". Any other
  // outcome changes nothing (the request layer tells of a failure of its own). Refreshes the
  // screen in every case.
  QCoro::Task<> deleteRecord(ApiRequest request);

 private:
  using Self = QPointer<MslListCon>;

  template <class T>
  static QCoro::Task<> load(Self self, ApiRequest request, RowDecoder<T> reader) {
    if (!self) co_return;
    const QPointer<AppHost> host(&self->m_host);
    const quint64 ticket = self->startLoad();
    try {
      RequestResult<QList<T>> result =
          co_await CrudUpdate(*host).newfetchDataWithModelAndList<T>(request, reader);
      if (!self) co_return;
      if (result.isFailure()) {
        self->finishLoad(ticket, result.failure(), {});
        co_return;
      }
      // Overtaken already: not worth wrapping.
      if (ticket != self->m_latestLoad) {
        platform::releaseInBackground(std::move(result.value()));
        co_return;
      }
      QCoro::Task<platform::GridRows> making =
          platform::onWorker<platform::GridRows>(madeRows(std::move(result.value()), self->m_rows));
      platform::GridRows rows = co_await std::move(making);
      if (!self) {
        platform::releaseInBackground(std::move(rows));
        co_return;
      }
      self->finishLoad(ticket, StatusRequest::success, std::move(rows));
    } catch (const AppException&) {
      // Unreachable: the request layer has shown "No Internet"; the list keeps waiting.
    }
  }
  // The worker's part of a load: the records as the grid's rows, or `shown` itself when they are
  // the same records. The typed list is let go there, its last holder.
  template <class T>
  static std::function<platform::GridRows()> madeRows(QList<T> records, platform::GridRows shown) {
    auto held = std::make_shared<QList<T>>(std::move(records));
    return [held, shown]() {
      QVariantList items = platform::itemsOf(*held);
      *held = {};
      if (items == shown.records()) {
        platform::releaseInBackground(std::move(items));
        return shown;
      }
      return platform::GridRows::prepare(std::move(items));
    };
  }
  static QCoro::Task<> form(Self self, QString route, QVariant arguments);
  static QCoro::Task<> removeRecord(Self self, ApiRequest request);

  quint64 startLoad();
  // Takes `rows` (none: the load failed, the list stays) unless a later load was started.
  void finishLoad(quint64 ticket, StatusRequest status, std::optional<platform::GridRows> rows);

  AppHost& m_host;
  platform::GridRows m_rows;
  quint64 m_latestLoad = 0;
};
