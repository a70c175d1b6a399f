#pragma once

#include <QObject>
#include <QString>
#include <QUdpSocket>

namespace testing_support {

// A network time server on UDP loopback for tests and the demo backend. It answers every NTP
// version 3 or 4 client request with a stratum-1 server reply taken from its own clock, which runs
// at the system clock plus a settable offset. It shares no code with the client on purpose: a
// mistake in the client's timestamp arithmetic cannot cancel out against the same mistake here.
class FakeTimeServer : public QObject {
  Q_OBJECT
 public:
  enum class Mode {
    Normal,          // a proper reply
    Silent,          // counts the request, never answers
    WrongSender,     // a proper reply, but sent from another socket (another port)
    WrongOriginate,  // a reply whose originate timestamp does not echo the request
    Refusing,        // a stratum-0 "kiss-o'-death" reply: the server declines to give the time
  };
  Q_ENUM(Mode)

  explicit FakeTimeServer(QObject* parent = nullptr);  // binds 127.0.0.1 on a free port
  // Binds 127.0.0.1:`port` instead, port 0 meaning a free one. When the port is taken the server
  // stays unbound: isBound() is false and port() 0.
  explicit FakeTimeServer(quint16 port, QObject* parent = nullptr);

  QString host() const { return QStringLiteral("127.0.0.1"); }
  quint16 port() const { return m_socket.localPort(); }
  bool isBound() const { return m_error.isEmpty(); }
  QString errorString() const { return m_error; }  // why it is not bound; empty when it is

  void setOffsetMs(qint64 offset) { m_offsetMs = offset; }  // the server's clock = system clock + offset
  void setMode(Mode mode) { m_mode = mode; }
  int requestCount() const { return m_requestCount; }  // well-formed client requests received

 private:
  void answerPending();
  qint64 nowMs() const;

  QUdpSocket m_socket;
  QUdpSocket m_otherSocket;  // the sender of WrongSender replies
  qint64 m_offsetMs = 0;
  Mode m_mode = Mode::Normal;
  int m_requestCount = 0;
  QString m_error;
};

}  // namespace testing_support
