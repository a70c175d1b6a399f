#include "platform/net/ntp_client.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

#include <coroutine>
#include <utility>

Q_LOGGING_CATEGORY(lcNtp, "velmora.ntp")

namespace platform {

namespace {

constexpr int kPacketSize = 48;
constexpr char kRequestHeader = 0x1B;  // LI 0 (no warning), version 3, mode 3 (client)
constexpr int kModeServer = 4;
constexpr int kOriginateAt = 24;
constexpr int kReceiveAt = 32;
constexpr int kTransmitAt = 40;

// Seconds from 1900-01-01 (the NTP epoch) to 1970-01-01 (the Unix epoch).
constexpr qint64 kNtpToUnixSeconds = 2208988800LL;
constexpr qint64 kEraSeconds = qint64(1) << 32;

quint64 readStamp(QByteArrayView data, int at) { return qFromBigEndian<quint64>(data.data() + at); }

qint64 msNow(const Clock& clock) { return clock.now().toMSecsSinceEpoch(); }

// One query in flight: its deadline, its name lookup and its socket. The coroutine frame owns it,
// so nothing of a query points into the NtpClient, and deleting the client only makes the query
// fail. Every wake-up of the coroutine is posted through the event loop: the coroutine may finish
// and delete this object when it resumes, which must not happen inside one of the socket's
// signals, a lookup callback or the client's destructor.
class Query : public QObject {
 public:
  // Suspends the coroutine until the step started last has settled; throws NtpError when the query
  // failed instead.
  class Step {
   public:
    explicit Step(Query& query) : m_query(query) {}
    bool await_ready() const noexcept { return m_query.m_settled; }
    void await_suspend(std::coroutine_handle<> waiter) noexcept { m_query.m_waiter = waiter; }
    void await_resume() const {
      m_query.m_settled = false;
      if (!m_query.m_error.isEmpty()) throw NtpError(m_query.m_error.toStdString());
    }

   private:
    Query& m_query;
  };

  Query(const QObject& client, const Clock& clock, const QString& host, quint16 port, int timeoutMs)
      : m_clock(clock),
        m_target(QStringLiteral("%1:%2").arg(host, QString::number(port))),
        m_timeoutMs(timeoutMs) {
    m_deadline.setSingleShot(true);
    // A coarse timer may fire up to 5% early; the limit is a promise to the caller.
    m_deadline.setTimerType(Qt::PreciseTimer);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
      const QString what = m_lookupId >= 0 ? QStringLiteral("%1 was not resolved").arg(m_target)
                                           : QStringLiteral("no valid answer from %1").arg(m_target);
      fail(QStringLiteral("%1 within %2 ms").arg(what, QString::number(m_timeoutMs)));
    });
    connect(&client, &QObject::destroyed, this,
            [this] { fail(QStringLiteral("the time client was deleted while asking %1").arg(m_target)); });
    connect(&m_socket, &QUdpSocket::readyRead, this, [this] { readDatagrams(); });
    connect(&m_socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
      if (error != QAbstractSocket::TemporaryError)
        fail(QStringLiteral("socket error while asking %1: %2").arg(m_target, m_socket.errorString()));
    });
    m_deadline.start(qMax(0, timeoutMs));
  }

  ~Query() override {
    if (m_lookupId >= 0) QHostInfo::abortHostLookup(m_lookupId);
  }

  Step lookup(const QString& host) {
    m_lookupId = QHostInfo::lookupHost(host, this, [this](const QHostInfo& info) {
      m_lookupId = -1;
      if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
        fail(QStringLiteral("cannot resolve %1: %2").arg(m_target, info.errorString()));
        return;
      }
      // The resolver has already put the addresses in the order the system prefers.
      m_address = info.addresses().constFirst();
      wake();
    });
    return Step(*this);
  }

  const QHostAddress& address() const { return m_address; }

  Step exchange(const QHostAddress& address, quint16 port) {
    m_address = address;
    m_port = port;
    const bool v6 = address.protocol() == QAbstractSocket::IPv6Protocol;
    if (!m_socket.bind(v6 ? QHostAddress(QHostAddress::AnyIPv6) : QHostAddress(QHostAddress::AnyIPv4), 0)) {
      fail(QStringLiteral("cannot open a UDP socket for %1: %2").arg(m_target, m_socket.errorString()));
      return Step(*this);
    }
    QByteArray request(kPacketSize, '\0');
    request[0] = kRequestHeader;
    m_t1 = msNow(m_clock);
    // The originate check is what keeps a forged answer out; random bits below the millisecond
    // make our transmit timestamp hard to guess without changing its value at our resolution.
    m_sentStamp = toNtpTimestamp(m_t1) + QRandomGenerator::global()->bounded(quint32(1) << 20);
    qToBigEndian(m_sentStamp, request.data() + kTransmitAt);
    if (m_socket.writeDatagram(request, address, port) != kPacketSize)
      fail(QStringLiteral("cannot send to %1: %2").arg(m_target, m_socket.errorString()));
    return Step(*this);
  }

  qint64 offset() const { return m_offset; }

 private:
  void readDatagrams() {
    while (m_socket.hasPendingDatagrams()) {
      const QNetworkDatagram datagram = m_socket.receiveDatagram();
      if (m_finished) continue;  // drain what is left; the query is over
      const qint64 arrival = msNow(m_clock);
      const QByteArray data = datagram.data();
      if (!datagram.senderAddress().isEqual(m_address) || datagram.senderPort() != m_port) {
        qCDebug(lcNtp) << "ignoring a datagram from" << datagram.senderAddress() << datagram.senderPort()
                       << "while asking" << m_target;
        continue;
      }
      const NtpAnswer answer = readNtpAnswer(data, m_sentStamp, m_t1, arrival);
      if (answer.kind == NtpAnswer::NotOurs) {
        qCDebug(lcNtp) << "ignoring a datagram that does not answer our request to" << m_target;
        continue;
      }
      // A refusal would stamp records with a wildly wrong clock, and there is no fallback to catch it.
      if (answer.kind == NtpAnswer::Refused) {
        fail(QStringLiteral("%1 refused to give the time").arg(m_target));
        continue;
      }
      m_offset = answer.offsetMs;
      m_finished = true;
      m_deadline.stop();
      wake();
    }
  }

  // The first failure wins; whatever arrives after it is ignored.
  void fail(const QString& message) {
    if (!m_error.isEmpty()) return;
    qCInfo(lcNtp).noquote() << message;
    m_error = message;
    m_finished = true;
    m_deadline.stop();
    if (m_lookupId >= 0) {
      QHostInfo::abortHostLookup(m_lookupId);
      m_lookupId = -1;
    }
    wake();
  }

  void wake() {
    m_settled = true;
    if (!m_waiter) return;  // not suspended yet (await_ready will see it), or already woken
    const std::coroutine_handle<> waiter = std::exchange(m_waiter, {});
    QMetaObject::invokeMethod(
        this, [waiter] { waiter.resume(); }, Qt::QueuedConnection);
  }

  const Clock& m_clock;
  const QString m_target;
  const int m_timeoutMs;
  QTimer m_deadline;
  QUdpSocket m_socket;
  int m_lookupId = -1;
  QHostAddress m_address;
  quint16 m_port = 0;
  qint64 m_t1 = 0;
  quint64 m_sentStamp = 0;
  qint64 m_offset = 0;
  bool m_finished = false;
  bool m_settled = false;
  QString m_error;
  std::coroutine_handle<> m_waiter;
};

}  // namespace

NtpClient::NtpClient(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

QCoro::Task<qint64> NtpClient::queryOffset(QString host, quint16 port, int timeoutMs) {
  // Nothing below touches `this` after the first suspension: the query watches the client itself.
  Query query(*this, m_clock, host, port, timeoutMs);
  QHostAddress address(host);
  if (address.isNull()) {
    co_await query.lookup(host);
    address = query.address();
  }
  co_await query.exchange(address, port);
  co_return query.offset();
}

qint64 NtpClient::offsetMs(qint64 t1, qint64 t2, qint64 t3, qint64 t4) { return ((t2 - t1) + (t3 - t4)) / 2; }

quint64 toNtpTimestamp(qint64 msSinceEpoch) {
  // Floor division, so that times before 1970 keep a fraction in [0, 1).
  qint64 seconds = msSinceEpoch / 1000;
  qint64 ms = msSinceEpoch % 1000;
  if (ms < 0) {
    ms += 1000;
    --seconds;
  }
  // Rounded to the nearest fraction, so that reading it back gives the same millisecond; for
  // ms <= 999 the result stays below 2^32.
  const quint64 fraction = ((quint64(ms) << 32) + 500) / 1000;
  const quint64 ntpSeconds = quint64(seconds + kNtpToUnixSeconds) & 0xFFFFFFFFu;
  return (ntpSeconds << 32) | fraction;
}

NtpAnswer readNtpAnswer(QByteArrayView data, quint64 sentStamp, qint64 t1, qint64 t4) {
  if (data.size() < kPacketSize || (data.at(0) & 0x07) != kModeServer ||
      readStamp(data, kOriginateAt) != sentStamp)
    return {};
  // Stratum 0 is a refusal ("kiss-o'-death"), and a zero transmit time no time at all.
  if (quint8(data.at(1)) == 0 || readStamp(data, kTransmitAt) == 0) return {NtpAnswer::Refused, 0};
  return {NtpAnswer::Time, NtpClient::offsetMs(t1, fromNtpTimestamp(readStamp(data, kReceiveAt)),
                                               fromNtpTimestamp(readStamp(data, kTransmitAt)), t4)};
}

qint64 fromNtpTimestamp(quint64 ntp) {
  qint64 seconds = qint64(ntp >> 32);
  // With the top bit clear the seconds have wrapped: the time lies after 2036-02-07.
  if (seconds < (qint64(1) << 31)) seconds += kEraSeconds;
  // Rounded to the nearest millisecond; a fraction just below a full second carries over.
  const qint64 ms = (qint64(ntp & 0xFFFFFFFFu) * 1000 + (qint64(1) << 31)) >> 32;
  return (seconds - kNtpToUnixSeconds) * 1000 + ms;
}

}  // namespace platform
