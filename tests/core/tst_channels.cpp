/*
 * Checks how calls by channel and method name reach a handler and how their answers come back.
 * Each test registers a handler on its own Channels object, or leaves it out, then calls it and
 * looks at the result. The handler answers through a reply object, at once, later or not at all,
 * and the caller gets a ChannelResult in each case.
 */
#include "test_await.h"

#include "engine/channels.h"

#include <QTest>
#include <QTimer>

using engine::ChannelReply;
using engine::ChannelResult;
using engine::Channels;
using testing_support::await;

namespace {
// Takes the names by value, since a coroutine keeps its own copies of value parameters while
// references to temporaries could dangle after a suspension.
QCoro::Task<ChannelResult> call(Channels* channels, QString channel, QString method,
                                QVariant arguments = {}) {
  co_return co_await channels->call(channel, method, arguments);
}
}  // namespace

class TestChannels : public QObject {
  Q_OBJECT
 private slots:
  void unregisteredChannelOrMethodHasNoHandler();
  void answersArriveOnALaterTurn();
  void laterAnswersAndErrors();
  void unansweredCallFails();
};

void TestChannels::unregisteredChannelOrMethodHasNoHandler() {
  Channels channels;
  const ChannelResult none = await(call(&channels, "velmora/missing", "anything"));
  QVERIFY(!none.ok);
  QVERIFY(none.isNoHandler());
  QVERIFY(none.errorMessage.contains("velmora/missing"));

  channels.setHandler("velmora/echo",
                      [](const QString& method, const QVariant& arguments, const ChannelReply& reply) {
                        if (method == "echo") return reply.success(arguments);
                        reply.notImplemented();
                      });
  const ChannelResult unknown = await(call(&channels, "velmora/echo", "shout"));
  QVERIFY(unknown.isNoHandler());
  QVERIFY(unknown.errorMessage.contains("shout"));

  // Setting an empty handler unregisters the channel, so a method that it used to answer now has
  // no handler.
  channels.setHandler("velmora/echo", {});
  QVERIFY(await(call(&channels, "velmora/echo", "echo")).isNoHandler());
}

void TestChannels::answersArriveOnALaterTurn() {
  Channels channels;
  bool handled = false;
  channels.setHandler("velmora/echo",
                      [&](const QString&, const QVariant& arguments, const ChannelReply& reply) {
                        handled = true;
                        reply.success(arguments);
                      });
  bool answered = false;
  channels.invoke("velmora/echo", "echo", 5, [&](ChannelResult result) {
    answered = true;
    QCOMPARE(result.value, QVariant(5));
  });
  // Right after invoke not even the handler has run, so callers can rely on their callback not
  // firing inside the call.
  QVERIFY(!handled);
  QVERIFY(!answered);
  QVERIFY(QTest::qWaitFor([&] { return answered; }, 2000));
}

void TestChannels::laterAnswersAndErrors() {
  Channels channels;
  channels.setHandler("velmora/picker", [&](const QString&, const QVariant&, const ChannelReply& reply) {
    // Copying the reply into the timer's lambda keeps the call open after the handler has
    // returned.
    QTimer::singleShot(20, &channels, [reply] {
      reply.error("cancelled", "the user closed the picker");
      reply.success("too late");  // only the first answer counts
    });
  });
  const ChannelResult result = await(call(&channels, "velmora/picker", "pick"));
  QVERIFY(!result.ok);
  QCOMPARE(result.errorCode, QStringLiteral("cancelled"));
}

void TestChannels::unansweredCallFails() {
  Channels channels;
  channels.setHandler("velmora/silent", [](const QString&, const QVariant&, const ChannelReply&) {});
  // The handler returns without keeping the reply, so nothing can answer any more and the call
  // ends with an error instead of waiting forever.
  const ChannelResult result = await(call(&channels, "velmora/silent", "wait"));
  QVERIFY(!result.ok);
  QCOMPARE(result.errorCode, QStringLiteral("no reply"));
}

QTEST_GUILESS_MAIN(TestChannels)
#include "tst_channels.moc"
