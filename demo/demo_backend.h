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

  // A file under /API2/ that the client fetches with a GET (an uploaded invoice's PDF).
  void serveFile(const QString& path, Handler handler) {
    m_http.handle(QStringLiteral("/API2/") + path, std::move(handler));
  }

 signals:
  // A sign-in opened a session for the user (nothing left to verify or fill in); emitted just after
  // its answer has gone.
  void sessionOpened(qint64 userId);

 private:
  testing_support::FakeBackend m_http;
  testing_support::FakeTimeServer m_time;
  QDateTime m_now;
  DemoData m_data;
  mutable std::map<std::type_index, std::shared_ptr<void>> m_states;
  std::vector<std::function<void(int)>> m_largeLists;
};

// Calls every feature's registration (generated from the features folder).
void installFeatures(DemoBackend& backend);

}  // namespace demo
