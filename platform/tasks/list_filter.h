#pragma once

#include "platform/tasks/long_lists.h"
#include "platform/tasks/on_worker.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/spawn.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

// Where the searches of long lists start: on the shared worker pool, unless a test holds them (to see
// what the UI thread does by itself while the user types, and to let them end in an order of its
// choosing). An empty function gives the pool back.
void setFilterStart(WorkStart start);
WorkStart filterStart();

// The records of a list that a search keeps, in the list's order. A screen's search over tens of
// thousands of records goes through them on a worker, not on the UI thread at every keystroke.
//
// filter() takes the full list (a shared copy: nothing is copied) and the query:
// - an empty query keeps every record: the full list itself is handed over at once;
// - a list shorter than kLongListRows is gone through at once, in the caller's turn;
// - a longer one is gone through on a worker, and what it keeps is handed over in one step a few
//   turns later; the list shown stays as it is meanwhile.
// Only the latest search counts: one overtaken by a later filter(), or by drop() (the full list was
// replaced, or the list shown set otherwise), never hands anything over, and a worker still going
// through it gives up.
//
// `keeps` runs on the worker: it reads the record and the query alone. `take` runs on the UI thread
// with the records to show: it replaces the list shown (handing the one it replaces to
// releaseInBackground) and tells the screen. Nothing is handed over once the filter is gone.
template <class T>
class ListFilter {
 public:
  using Keeps = std::function<bool(const T& record, const QString& query)>;
  using Take = std::function<void(QList<T> shown)>;

  ListFilter(Keeps keeps, Take take)
      : m_keeps(std::move(keeps)),
        m_take(std::make_shared<Take>(std::move(take))),
        m_latest(std::make_shared<std::atomic<quint64>>(0)) {}
  ~ListFilter() { drop(); }
  ListFilter(const ListFilter&) = delete;
  ListFilter& operator=(const ListFilter&) = delete;

  void filter(const QList<T>& all, const QString& query) {
    drop();
    if (query.isEmpty()) {
      (*m_take)(all);
      return;
    }
    if (all.size() < kLongListRows) {
      (*m_take)(kept(all, query, m_keeps, nullptr, 0));
      return;
    }
    spawn("searching a list", search(m_take, m_latest, m_latest->load(), all, query, m_keeps));
  }

  // Forgets the search under way: what it finds is never handed over.
  void drop() { m_latest->fetch_add(1); }

 private:
  using Latest = std::shared_ptr<std::atomic<quint64>>;

  // What `keeps` keeps of `all`; nothing once `latest` (when given) has moved past `ticket`.
  static QList<T> kept(const QList<T>& all, const QString& query, const Keeps& keeps,
                       const std::atomic<quint64>* latest, quint64 ticket) {
    constexpr qsizetype kBetweenLooks = 1024;
    QList<T> shown;
    for (qsizetype i = 0; i < all.size(); ++i) {
      if (latest && i % kBetweenLooks == 0 && latest->load(std::memory_order_relaxed) != ticket) return {};
      if (keeps(all.at(i), query)) shown.append(all.at(i));
    }
    return shown;
  }

  // The worker holds the full list and the ticket, never the filter or its owner: the owner may go
  // meanwhile, and the list is let go on the worker.
  static QCoro::Task<> search(std::weak_ptr<Take> take, Latest latest, quint64 ticket, QList<T> all,
                              QString query, Keeps keeps) {
    std::function<QList<T>()> work = [all = std::move(all), query = std::move(query),
                                      keeps = std::move(keeps), latest,
                                      ticket] { return kept(all, query, keeps, latest.get(), ticket); };
    QCoro::Task<QList<T>> searching = onWorker<QList<T>>(std::move(work), filterStart());
    QList<T> shown = co_await std::move(searching);
    const std::shared_ptr<Take> owner = take.lock();
    if (!owner || latest->load() != ticket) {
      releaseInBackground(std::move(shown));
      co_return;
    }
    (*owner)(std::move(shown));
  }

  Keeps m_keeps;
  std::shared_ptr<Take> m_take;
  Latest m_latest;
};

}  // namespace platform
