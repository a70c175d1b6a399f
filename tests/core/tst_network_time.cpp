#include "fake_time_server.h"
#include "test_await.h"

#include "platform/net/clock.h"
#include "platform/net/ntp_client.h"

#include <QElapsedTimer>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>
#include <QtEndian>

#include <memory>

using platform::Clock;
using platform::NtpClient;
using platform::NtpError;
using testing_support::FakeTimeServer;

namespace {

// Loopback delays are far below this; it only absorbs the scheduling of a busy test machine.
constexpr qint64 kToleranceMs = 200;

// Seconds between 1900 and 1970, written out here rather than taken from the client.
constexpr quint64 kUnixEpochAsNtp = 2208988800ULL << 32;

// A device clock set wrong by a fixed amount.
class ShiftedClock : public Clock {
 public:
  explicit ShiftedClock(qint64 shiftMs) : m_shiftMs(shiftMs) {}
  QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(m_shiftMs); }

 private:
  qint64 m_shiftMs;
};

quint64 stampAt(const QByteArray& packet, int at) { return qFromBigEndian<quint64>(packet.constData() + at); }

// A proper server reply to `request` from a server whose clock reads `serverMs`.
QByteArray serverReply(const QByteArray& request, qint64 serverMs) {
  QByteArray reply(48, '\0');
  reply[0] = char((3 << 3) | 4);
  reply[1] = 1;
  const quint64 now = platform::toNtpTimestamp(serverMs);
  qToBigEndian(stampAt(request, 40), reply.data() + 24);
  qToBigEndian(now, reply.data() + 32);
  qToBigEndian(now, reply.data() + 40);
  return reply;
}

// A time server scripted by the test, for the answers FakeTimeServer never gives.
class ScriptedServer {
 public:
  bool bind(const QHostAddress& address) { return m_socket.bind(address, 0); }
  QString host() const { return m_socket.localAddress().toString(); }
  quint16 port() const { return m_socket.localPort(); }

  QNetworkDatagram takeRequest() {
    if (!QTest::qWaitFor([this] { return m_socket.hasPendingDatagrams(); }, 5000)) return {};
    return m_socket.receiveDatagram();
  }
  void answer(const QNetworkDatagram& request, const QByteArray& datagram) {
    m_socket.writeDatagram(datagram, request.senderAddress(), quint16(request.senderPort()));
  }

 private:
  QUdpSocket m_socket;
};

enum class Intruder { Truncated, ClientMode, WrongOriginate, OtherPort, OtherAddress };

}  // namespace

class TestNetworkTime : public QObject {
  Q_OBJECT

 private slots:
  // --- arithmetic ---------------------------------------------------------------------------------

  void offsetArithmetic_data() {
    QTest::addColumn<qint64>("t1");
    QTest::addColumn<qint64>("t2");
    QTest::addColumn<qint64>("t3");
    QTest::addColumn<qint64>("t4");
    QTest::addColumn<qint64>("offset");
    // t1 our send, t2 server receive, t3 server send, t4 our arrival.
    QTest::newRow("in step, no delay") << 1000LL << 1000LL << 1000LL << 1000LL << 0LL;
    QTest::newRow("in step, 40 ms each way") << 1000LL << 1040LL << 1045LL << 1085LL << 0LL;
    QTest::newRow("server ahead 90 s") << 0LL << 90050LL << 90060LL << 110LL << 90000LL;
    QTest::newRow("server behind 1 h") << 10000000LL << 6400040LL << 6400045LL << 10000085LL << -3600000LL;
    // A slow way out and a fast way back shift the result by half the difference, and back.
    QTest::newRow("asymmetric, out 100 back 20") << 0LL << 600LL << 600LL << 120LL << 540LL;
    QTest::newRow("asymmetric, out 20 back 100") << 0LL << 520LL << 520LL << 120LL << 460LL;
    QTest::newRow("behind, asymmetric") << 0LL << -400LL << -400LL << 120LL << -460LL;
    QTest::newRow("odd sum rounds toward zero") << 0LL << 2LL << 2LL << 1LL << 1LL;
    QTest::newRow("odd negative sum rounds toward zero") << 0LL << -2LL << -2LL << -1LL << -1LL;
    // Real epoch times: anything narrower than 64 bits overflows here.
    QTest::newRow("epoch scale") << 1700000000000LL << 1700000090010LL << 1700000090011LL << 1700000000021LL
                                 << 90000LL;
  }
  void offsetArithmetic() {
    QFETCH(qint64, t1);
    QFETCH(qint64, t2);
    QFETCH(qint64, t3);
    QFETCH(qint64, t4);
    QFETCH(qint64, offset);
    QCOMPARE(NtpClient::offsetMs(t1, t2, t3, t4), offset);
  }

  void ntpTimestamp_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<quint64>("ntp");
    QTest::newRow("Unix epoch") << 0LL << kUnixEpochAsNtp;
    QTest::newRow("quarter second") << 250LL << (kUnixEpochAsNtp | 0x40000000u);
    QTest::newRow("one and a half seconds") << 1500LL << (kUnixEpochAsNtp + (1ULL << 32) + 0x80000000u);
    QTest::newRow("before 1970") << -250LL << (kUnixEpochAsNtp - (1ULL << 32) + 0xC0000000u);
    // 2023-11-14T22:13:20Z
    QTest::newRow("2023") << 1700000000000LL << ((2208988800ULL + 1700000000ULL) << 32);
    // 2040-01-01T00:00:00Z lies past the wrap of the seconds in 2036.
    QTest::newRow("after the 2036 wrap")
        << 2208988800000LL << ((2208988800ULL + 2208988800ULL - (1ULL << 32)) << 32);
  }
  void ntpTimestamp() {
    QFETCH(qint64, ms);
    QFETCH(quint64, ntp);
    QCOMPARE(platform::toNtpTimestamp(ms), ntp);
    QCOMPARE(platform::fromNtpTimestamp(ntp), ms);
  }

  void ntpTimestampRoundTripsEveryMillisecond_data() {
    QTest::addColumn<qint64>("base");
    QTest::newRow("1969") << -1000000LL;
    QTest::newRow("2023") << 1700000000000LL;
    QTest::newRow("2040") << 2208988800000LL;
  }
  void ntpTimestampRoundTripsEveryMillisecond() {
    QFETCH(qint64, base);
    for (qint64 ms = base; ms < base + 1000; ++ms) {
      const quint64 ntp = platform::toNtpTimestamp(ms);
      if (platform::fromNtpTimestamp(ntp) != ms)
        QFAIL(qPrintable(QStringLiteral("%1 ms comes back wrong").arg(ms)));
    }
  }

  // Servers send fractions of any precision; reading one rounds to the nearest millisecond.
  void ntpTimestampRoundsTheFraction() {
    const quint64 second = kUnixEpochAsNtp + (10ULL << 32);
    QCOMPARE(platform::fromNtpTimestamp(second | 0x00000001u), 10000LL);
    QCOMPARE(platform::fromNtpTimestamp(second | 0x00418937u), 10001LL);  // 1.000 ms minus a hair
    QCOMPARE(platform::fromNtpTimestamp(second | 0xFFFFFFFFu), 11000LL);  // carries into the next second
  }

  // --- exchanges with a server on loopback -------------------------------------------------------

  void measuresOffset_data() {
    QTest::addColumn<qint64>("serverOffset");
    QTest::addColumn<qint64>("deviceShift");
    QTest::newRow("server ahead 90 s") << 90000LL << 0LL;
    QTest::newRow("server behind 1 h") << -3600000LL << 0LL;
    QTest::newRow("device ahead 5 min") << 0LL << 300000LL;
    QTest::newRow("server ahead, device behind") << 90000LL << -30000LL;
  }
  void measuresOffset() {
    QFETCH(qint64, serverOffset);
    QFETCH(qint64, deviceShift);
    FakeTimeServer server;
    server.setOffsetMs(serverOffset);
    const ShiftedClock clock(deviceShift);
    NtpClient client(clock);

    const qint64 measured = testing_support::await(client.queryOffset(server.host(), server.port(), 2000));

    QVERIFY2(qAbs(measured - (serverOffset - deviceShift)) <= kToleranceMs,
             qPrintable(QString::number(measured)));
    QCOMPARE(server.requestCount(), 1);
  }

  void sendsVersion3ClientRequest() {
    ScriptedServer server;
    QVERIFY(server.bind(QHostAddress::LocalHost));
    const qint64 dayMs = 24LL * 3600 * 1000;
    const ShiftedClock clock(dayMs);
    NtpClient client(clock);

    auto query = client.queryOffset(server.host(), server.port(), 5000);
    const QNetworkDatagram request = server.takeRequest();

    const QByteArray data = request.data();
    QCOMPARE(data.size(), 48);
    QCOMPARE(quint8(data.at(0)), quint8(0x1B));  // LI 0, version 3, mode 3
    // The transmit timestamp is the device clock's reading, not the system's.
    const qint64 sentMs = platform::fromNtpTimestamp(stampAt(data, 40));
    QVERIFY(qAbs(sentMs - (QDateTime::currentMSecsSinceEpoch() + dayMs)) <= kToleranceMs);

    server.answer(request, serverReply(data, QDateTime::currentMSecsSinceEpoch()));
    QVERIFY(qAbs(testing_support::await(std::move(query)) + dayMs) <= kToleranceMs);
  }

  // Each datagram that is not the answer is passed over, and the real answer behind it is taken.
  void ignoresDatagramsThatAreNotTheAnswer_data() {
    QTest::addColumn<Intruder>("intruder");
    QTest::newRow("47 bytes") << Intruder::Truncated;
    QTest::newRow("client mode") << Intruder::ClientMode;
    QTest::newRow("wrong originate") << Intruder::WrongOriginate;
    QTest::newRow("from another port") << Intruder::OtherPort;
    QTest::newRow("from another address") << Intruder::OtherAddress;
  }
  void ignoresDatagramsThatAreNotTheAnswer() {
    QFETCH(Intruder, intruder);
    ScriptedServer server;
    QVERIFY(server.bind(QHostAddress::LocalHost));
    QUdpSocket elsewhere;
    if (intruder == Intruder::OtherAddress) {
      if (!elsewhere.bind(QHostAddress(QStringLiteral("127.0.0.2")), server.port()))
        QSKIP("127.0.0.2 is not usable on this machine");
    } else if (intruder == Intruder::OtherPort) {
      QVERIFY(elsewhere.bind(QHostAddress::LocalHost, 0));
    }
    NtpClient client(Clock::system());

    auto query = client.queryOffset(server.host(), server.port(), 5000);
    const QNetworkDatagram request = server.takeRequest();
    QCOMPARE(request.data().size(), 48);

    // The intruder claims a clock ten days ahead, so taking it would show in the result.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QByteArray bad = serverReply(request.data(), now + 10LL * 24 * 3600 * 1000);
    switch (intruder) {
      case Intruder::Truncated:
        bad.chop(1);
        break;
      case Intruder::ClientMode:
        bad[0] = char((3 << 3) | 3);
        break;
      case Intruder::WrongOriginate:
        qToBigEndian(stampAt(request.data(), 40) ^ 1, bad.data() + 24);
        break;
      case Intruder::OtherPort:
      case Intruder::OtherAddress:
        break;
    }
    if (intruder == Intruder::OtherPort || intruder == Intruder::OtherAddress)
      elsewhere.writeDatagram(bad, request.senderAddress(), quint16(request.senderPort()));
    else
      server.answer(request, bad);
    // The real answer carries a 20-byte trailer (key id and digest): longer than 48 bytes is fine.
    server.answer(request, serverReply(request.data(), now + 42000) + QByteArray(20, '\x5a'));

    QVERIFY(qAbs(testing_support::await(std::move(query)) - 42000) <= kToleranceMs);
  }

  void unansweredQueryFailsAtTheLimit_data() {
    QTest::addColumn<FakeTimeServer::Mode>("mode");
    QTest::newRow("silent") << FakeTimeServer::Mode::Silent;
    QTest::newRow("wrong sender") << FakeTimeServer::Mode::WrongSender;
    QTest::newRow("wrong originate") << FakeTimeServer::Mode::WrongOriginate;
  }
  void refusalFailsAtOnce() {
    FakeTimeServer server;
    server.setMode(FakeTimeServer::Mode::Refusing);
    NtpClient client(Clock::system());
    // A limit no machine reaches: the query ends on the refusal itself, not on the limit.
    QString failure;
    try {
      testing_support::await(client.queryOffset(server.host(), server.port(), 60000), 120000);
    } catch (const NtpError& error) {
      failure = QString::fromStdString(error.what());
    }
    QVERIFY2(failure.endsWith(QStringLiteral("refused to give the time")), qPrintable(failure));
  }

  void unansweredQueryFailsAtTheLimit() {
    QFETCH(FakeTimeServer::Mode, mode);
    FakeTimeServer server;
    server.setMode(mode);
    NtpClient client(Clock::system());
    const int limitMs = 300;

    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY_THROWS_EXCEPTION(
        NtpError, testing_support::await(client.queryOffset(server.host(), server.port(), limitMs), 5000));

    QVERIFY(elapsed.elapsed() >= limitMs);  // it waited for the limit, not just until the first reply
    QCOMPARE(server.requestCount(), 1);
  }

  // --- names ---------------------------------------------------------------------------------------

  void resolvesHostName() {
    // Serve on the address the resolver gives first, wherever this machine puts "localhost".
    const QList<QHostAddress> addresses = QHostInfo::fromName(QStringLiteral("localhost")).addresses();
    if (addresses.isEmpty()) QSKIP("localhost does not resolve on this machine");
    ScriptedServer server;
    QVERIFY(server.bind(addresses.constFirst()));
    NtpClient client(Clock::system());

    auto query = client.queryOffset(QStringLiteral("localhost"), server.port(), 5000);
    const QNetworkDatagram request = server.takeRequest();
    QCOMPARE(request.data().size(), 48);
    server.answer(request, serverReply(request.data(), QDateTime::currentMSecsSinceEpoch() - 7000));

    QVERIFY(qAbs(testing_support::await(std::move(query)) + 7000) <= kToleranceMs);
  }

  void asksIpv6Literal() {
    ScriptedServer server;
    if (!server.bind(QHostAddress::LocalHostIPv6)) QSKIP("no IPv6 loopback on this machine");
    NtpClient client(Clock::system());

    auto query = client.queryOffset(QStringLiteral("::1"), server.port(), 5000);
    const QNetworkDatagram request = server.takeRequest();
    QCOMPARE(request.data().size(), 48);
    server.answer(request, serverReply(request.data(), QDateTime::currentMSecsSinceEpoch() + 5000));

    QVERIFY(qAbs(testing_support::await(std::move(query)) - 5000) <= kToleranceMs);
  }

  void unresolvableHostFails() {
    FakeTimeServer server;  // never reached: the name has no address
    NtpClient client(Clock::system());
    // ".invalid" never resolves; a resolver that takes long to say so still ends at the limit.
    QVERIFY_THROWS_EXCEPTION(
        NtpError,
        testing_support::await(
            client.queryOffset(QStringLiteral("no-such-host.invalid"), server.port(), 5000), 15000));
    QCOMPARE(server.requestCount(), 0);
  }

  // --- lifetime ------------------------------------------------------------------------------------

  void clientDeletedWhileQueryPending_data() {
    QTest::addColumn<bool>("byName");
    QTest::newRow("while resolving") << true;
    QTest::newRow("while waiting for the answer") << false;
  }
  void clientDeletedWhileQueryPending() {
    QFETCH(bool, byName);
    FakeTimeServer server;
    server.setMode(FakeTimeServer::Mode::Silent);
    auto client = std::make_unique<NtpClient>(Clock::system());

    auto query =
        client->queryOffset(byName ? QStringLiteral("localhost") : server.host(), server.port(), 60000);
    if (!byName) QVERIFY(QTest::qWaitFor([&] { return server.requestCount() == 1; }, 5000));
    client.reset();

    // The query ends at once with an error instead of running into its own limit.
    QVERIFY_THROWS_EXCEPTION(NtpError, testing_support::await(std::move(query), 5000));
  }
};

QTEST_GUILESS_MAIN(TestNetworkTime)
#include "tst_network_time.moc"
