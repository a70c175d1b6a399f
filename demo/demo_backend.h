#pragma once

#include "demo_data.h"
#include "fake_backend.h"
#include "fake_time_server.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>

namespace demo {

// The client's backend on 127.0.0.1, answering from DemoData, with a network-time server beside it.
// Every request is a POST of form fields to /API2/<area>/<name>.php; a HEAD request to any path
// answers 200 (the client's reachability probe) and an unknown path 404 {"status":"fail"}.
// Each request's method and path is logged, never its fields: passwords travel in them. A sign-in
// that opens a session is followed by a few notifications to that user (DemoData::raiseArrivals).
//
// Adding an endpoint: write a handler member (request in, reply out) next to the others and register
// it in registerEndpoints() with its path and the database its "dbName" must name. Its records go
// into DemoData with a fixture builder of their own.
class DemoBackend : public QObject {
  Q_OBJECT

 public:
  // Port 0 picks a free one. A port that is taken leaves the backend not listening (see isListening).
  DemoBackend(quint16 httpPort, quint16 timePort, const QDateTime& now = QDateTime::currentDateTime(),
              QObject* parent = nullptr);

  bool isListening() const { return m_http.isListening() && m_time.isBound(); }
  QString errorString() const;  // why it does not listen; empty when it does
  QUrl baseUrl() const { return m_http.baseUrl(); }
  quint16 httpPort() const { return m_http.port(); }
  quint16 timePort() const { return m_time.port(); }

  const DemoData& data() const { return m_data; }

 private:
  using Request = testing_support::RecordedRequest;
  using Reply = testing_support::ScriptedReply;
  using Handler = Reply (DemoBackend::*)(const Request&);

  void registerEndpoints();
  // `endpoint` lies under /API2/; a request whose "dbName" is not `database` gets a failure.
  void on(const QString& endpoint, const QString& database, Handler handler);

  Reply signIn(const Request& request);
  Reply profile(const Request& request);
  Reply sessionStart(const Request& request);
  Reply doctorsOfZone(const Request& request);
  Reply products(const Request& request);
  Reply drugStores(const Request& request);
  Reply pharmaciesOfZone(const Request& request);
  Reply tenantUsers(const Request& request);
  Reply sendNotification(const Request& request);
  Reply fetchNotifications(const Request& request);
  Reply contactUs(const Request& request);
  Reply insertReport(const Request& request);
  Reply editReport(const Request& request);
  Reply visitSequence(const Request& request);
  Reply leadersOfRole(const Request& request);

  testing_support::FakeBackend m_http;
  testing_support::FakeTimeServer m_time;
  DemoData m_data;
};

}  // namespace demo
