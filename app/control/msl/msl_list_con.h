#pragma once

#include "app_host.h"
#include "control/crud/crud.h"
#include "model/class/statusrequest.h"
#include "model/design/dialog_kind.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"
#include "platform/widgets/typed_items.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>

// What the lists of MSL records share (activities, assessments, field reports, trainings): the load
// of the list into the grid's records, the form opened to add or edit one that reloads the list
// when it returns "done", and the delete with its question.
//
// Load: the request state is loading while a load runs, then success with the new records, or the
// failure kind the request layer gave (the records shown stay). When the backend cannot be reached,
// the request layer says so and the state stays loading until the screen is opened again. When
// loads overlap (a reload, a new choice of the period), the last one started decides: the reply to
// an older one is dropped.
class MslListCon : public platform::Controller {
  Q_OBJECT
 public:
  explicit MslListCon(AppHost& host, QObject* parent = nullptr);

  platform::Observable<StatusRequest> statusRequest;

  // The grid's records as the backend sent them, in its order; replaced whole by each load.
  const QVariantList& rows() const { return m_rows; }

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
      const RequestResult<QList<T>> result =
          co_await CrudUpdate(*host).newfetchDataWithModelAndList<T>(request, reader);
      if (!self) co_return;
      if (result.isFailure())
        self->finishLoad(ticket, result.failure(), nullptr);
      else {
        const QVariantList rows = platform::itemsOf(result.value());
        self->finishLoad(ticket, StatusRequest::success, &rows);
      }
    } catch (const AppException&) {
      // Unreachable: the request layer has shown "No Internet"; the list keeps waiting.
    }
  }
  static QCoro::Task<> form(Self self, QString route, QVariant arguments);
  static QCoro::Task<> removeRecord(Self self, ApiRequest request);

  quint64 startLoad();
  void finishLoad(quint64 ticket, StatusRequest status, const QVariantList* rows);

  AppHost& m_host;
  QVariantList m_rows;
  quint64 m_latestLoad = 0;
};
