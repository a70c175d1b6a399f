#pragma once

#include "demo_data.h"
#include "fake_backend.h"
#include "fake_time_server.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

namespace demo {

// The client's backend on 127.0.0.1, answering from DemoData and from the state each feature keeps,
// with a network-time server beside it. Every request is a POST of form fields to
// /API2/<area>/<name>.php; a HEAD request to any path answers 200 (the client's reachability probe)
// and an unknown path 404 {"status":"fail"}. Each request's method and path is logged, never its
// fields: passwords travel in them.
//
// The endpoints run one at a time, in the order their requests came: on the object's thread, or,
// once answerOnWorker() is called (the program does), on a thread of their own, so that while one
// builds a reply of tens of megabytes the reachability probe and other connections are still
// answered. Either way a feature's state is only touched by one thread at a time: the endpoints',
// or the owner's between requests (a test that reads the state after its answer came).
//
// The endpoints come one file per feature, features/<feature>.cpp, each defining
// `void demo::features::<feature>(DemoBackend&)` that registers the feature's endpoints with on()
// and fills its state (its records and fixtures). The build lists the folder and calls each of
// them once, in the order of their names: a new feature adds its own file and touches no other.
class DemoBackend : public QObject {
  Q_OBJECT

 public:
  using Request = testing_support::RecordedRequest;
  using Reply = testing_support::ScriptedReply;
  using Handler = std::function<Reply(const Request&)>;

  // Port 0 picks a free one. A port that is taken leaves the backend not listening (see isListening).
  DemoBackend(quint16 httpPort, quint16 timePort, const QDateTime& now = QDateTime::currentDateTime(),
              QObject* parent = nullptr);
  ~DemoBackend() override;

  // The endpoints from now on run on a thread of their own (see above). Called before serving.
  void answerOnWorker() { m_http.answerOnWorker(); }

  bool isListening() const { return m_http.isListening() && m_time.isBound(); }
  QString errorString() const;  // why it does not listen; empty when it does
  QUrl baseUrl() const { return m_http.baseUrl(); }
  quint16 httpPort() const { return m_http.port(); }
  quint16 timePort() const { return m_time.port(); }

  // The moment the backend started: fixtures that must look recent are dated back from it.
  const QDateTime& startedAt() const { return m_now; }
  // The firm's shared records.
  const DemoData& data() const { return m_data; }
  DemoData& data() { return m_data; }
  // A feature's own state, one object per type, made empty on first use.
  template <class T>
  T& state() const {
    std::shared_ptr<void>& slot = m_states[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // `endpoint` lies under /API2/; a request whose "dbName" is not `database` gets a failure.
  void on(const QString& endpoint, const QString& database, Handler handler);
  // The large lists, for measuring the client's lists at their longest (--list-records): `records`
  // more users, then each feature's own share, as it registered it with onLargeLists. Once per run.
  void addLargeLists(int records);
  // A feature's share of the large lists: `grow` is called with the number of records asked for.
  void onLargeLists(std::function<void(int records)> grow) { m_largeLists.push_back(std::move(grow)); }

  // A file under /API2/ that the client fetches with a GET (an uploaded invoice's PDF). An endpoint
  // may call it.
  void serveFile(const QString& path, Handler handler) {
    m_http.handle(QStringLiteral("/API2/") + path, std::move(handler));
  }

  // `opened` runs each time a sign-in opens a session for a user (nothing left to verify or fill
  // in), with the user's id: inside the sign-in's endpoint, once its answer is made and before it
  // leaves, so that what the client asks next (the notifications) finds what `opened` did.
  void onSessionOpened(std::function<void(qint64 userId)> opened) {
    m_sessionOpened.push_back(std::move(opened));
  }
  // The sign-in's endpoint calls it.
  void openSession(qint64 userId) const {
    for (const auto& opened : m_sessionOpened) opened(userId);
  }

 private:
  testing_support::FakeBackend m_http;
  testing_support::FakeTimeServer m_time;
  QDateTime m_now;
  DemoData m_data;
  mutable std::map<std::type_index, std::shared_ptr<void>> m_states;
  std::vector<std::function<void(int)>> m_largeLists;
  std::vector<std::function<void(qint64)>> m_sessionOpened;
};

// Calls every feature's registration (generated from the features folder).
void installFeatures(DemoBackend& backend);

}  // namespace demo
