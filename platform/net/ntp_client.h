#pragma once

#include "platform/net/clock.h"

#include <QByteArrayView>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <stdexcept>

namespace platform {

// A network time query that gave no usable answer: the name did not resolve, the socket failed,
// nothing valid came back in time, or the client was deleted while the query was pending.
class NtpError : public std::runtime_error {
 public:
  using runtime_error::runtime_error;
};

// Measures how far the device clock is off from a time server with one SNTP exchange over UDP.
// The records the client sends are stamped with the device clock plus this offset; there is no
// fallback to the bare device clock, so a failed query is an error for the caller to handle.
//
// A query owns its socket, timer and name lookup itself: deleting the client while a query is
// pending is allowed and ends that query with NtpError (from the event loop, never from inside the
// destructor). The clock must outlive the client.
class NtpClient : public QObject {
  Q_OBJECT
 public:
  explicit NtpClient(const Clock& clock, QObject* parent = nullptr);

  // One exchange with host:port. A literal IPv4 or IPv6 address is used as it is; a name is
  // resolved first, without blocking, and its first address is asked. Sends one 48-byte client
  // request (LI 0, version 3, mode 3) carrying our transmit timestamp t1, then takes the first
  // datagram that comes from that address and port, is at least 48 bytes long, has mode 4 and
  // echoes t1 as its originate timestamp; everything else is ignored and the wait goes on.
  // timeoutMs bounds the whole query, name lookup included.
  // Returns the offset of the server's clock from the device clock in milliseconds.
  // Throws NtpError as described above.
  QCoro::Task<qint64> queryOffset(QString host, quint16 port, int timeoutMs);

  // ((t2 - t1) + (t3 - t4)) / 2 with t1 our send time, t2 the server's receive time, t3 its send
  // time and t4 our arrival time, all in ms since the Unix epoch. The halving rounds toward zero,
  // so swapping the two clocks only flips the sign.
  static qint64 offsetMs(qint64 t1, qint64 t2, qint64 t3, qint64 t4);

 private:
  const Clock& m_clock;
};

// NTP timestamps: seconds since 1900-01-01 UTC in the high 32 bits, the binary fraction of the
// second in the low 32 bits. The seconds wrap in February 2036; a timestamp is read in the era
// that puts it between 1968 and 2104, the convention SNTP clients use.
quint64 toNtpTimestamp(qint64 msSinceEpoch);
qint64 fromNtpTimestamp(quint64 ntp);

// What one datagram from the asked address and port says, by its bytes alone: not an answer to our
// request (too short, not from a server, or not echoing `sentStamp`, our transmit timestamp as sent),
// a refusal (stratum 0, or no transmit time), or the time, as the offset of the server's clock in
// ms. `t1` is our send time and `t4` the datagram's arrival, in ms since the Unix epoch.
struct NtpAnswer {
  enum Kind { NotOurs, Refused, Time };
  Kind kind = NotOurs;
  qint64 offsetMs = 0;
};
NtpAnswer readNtpAnswer(QByteArrayView datagram, quint64 sentStamp, qint64 t1, qint64 t4);

}  // namespace platform
