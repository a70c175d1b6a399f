#include "fake_time_server.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QtEndian>

Q_LOGGING_CATEGORY(lcFakeTime, "velmora.faketime")

namespace testing_support {

namespace {

constexpr int kPacketSize = 48;
constexpr int kModeClient = 3;
constexpr int kModeServer = 4;

// Milliseconds since 1970 to an NTP timestamp: seconds since 1900 (mod 2^32) and a binary
// fraction, truncated (a server may truncate; the client must cope with either).
quint64 ntpStamp(qint64 msSinceEpoch) {
  const qint64 ntpMs = msSinceEpoch + 2208988800LL * 1000;
  const quint64 seconds = quint64(ntpMs / 1000) & 0xFFFFFFFFu;
  const quint64 fraction = (quint64(ntpMs % 1000) << 32) / 1000;
  return (seconds << 32) | fraction;
}

void putStamp(QByteArray& packet, int at, quint64 stamp) { qToBigEndian(stamp, packet.data() + at); }

}  // namespace

FakeTimeServer::FakeTimeServer(QObject* parent) : FakeTimeServer(quint16(0), parent) {}

FakeTimeServer::FakeTimeServer(quint16 port, QObject* parent) : QObject(parent) {
  const QHostAddress loopback(QHostAddress::LocalHost);
  // Not shared: on Linux a second socket that also asks for address reuse could bind the same UDP
  // port, and a fixed port that is already taken must fail instead of splitting the requests.
  if (!m_socket.bind(loopback, port, QAbstractSocket::DontShareAddress)) m_error = m_socket.errorString();
  if (!m_otherSocket.bind(loopback, 0) && m_error.isEmpty()) m_error = m_otherSocket.errorString();
  if (!m_error.isEmpty()) qCWarning(lcFakeTime) << "cannot bind the fake time server:" << m_error;
  connect(&m_socket, &QUdpSocket::readyRead, this, &FakeTimeServer::answerPending);
  // Nothing is expected on the other socket; reading keeps it from filling up.
  connect(&m_otherSocket, &QUdpSocket::readyRead, this, [this] {
    while (m_otherSocket.hasPendingDatagrams()) m_otherSocket.receiveDatagram();
  });
}

qint64 FakeTimeServer::nowMs() const { return QDateTime::currentMSecsSinceEpoch() + m_offsetMs; }

void FakeTimeServer::answerPending() {
  while (m_socket.hasPendingDatagrams()) {
    const QNetworkDatagram request = m_socket.receiveDatagram();
    const qint64 received = nowMs();
    const QByteArray data = request.data();
    if (data.size() < kPacketSize) continue;
    const int version = (quint8(data.at(0)) >> 3) & 0x07;
    const int mode = quint8(data.at(0)) & 0x07;
    if (mode != kModeClient || (version != 3 && version != 4)) continue;
    ++m_requestCount;
    if (m_mode == Mode::Silent) continue;

    QByteArray reply(kPacketSize, '\0');
    reply[0] = char((version << 3) | kModeServer);  // LI 0: no leap second pending
    reply[1] = m_mode == Mode::Refusing ? 0 : 1;    // stratum 1: a primary reference
    reply[2] = data.at(2);                          // poll interval, as asked
    reply[3] = char(-20);                           // precision, about a microsecond
    reply.replace(12, 4, "LOCL");                   // reference identifier of a local clock
    putStamp(reply, 16, ntpStamp(received));        // reference: last set just now
    quint64 originate = qFromBigEndian<quint64>(data.constData() + 40);
    if (m_mode == Mode::WrongOriginate) originate ^= 1;  // off by the smallest step, still wrong
    putStamp(reply, 24, originate);
    putStamp(reply, 32, ntpStamp(received));
    putStamp(reply, 40, ntpStamp(nowMs()));

    QUdpSocket& sender = m_mode == Mode::WrongSender ? m_otherSocket : m_socket;
    sender.writeDatagram(reply, request.senderAddress(), quint16(request.senderPort()));
  }
}

}  // namespace testing_support
