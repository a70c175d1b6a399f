// The user of a zone's list: read strictly from a row, written back in the same order.
#include "model/class/user_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

class TestUserModel : public QObject {
  Q_OBJECT
 private slots:
  void readsAndWritesTheRow();
  void refusesAnIncompleteRow_data();
  void refusesAnIncompleteRow();
};

// The row lists its keys in another order than the one expected back. QJsonObject keeps its keys
// sorted and forgets the order of the text, so the order checked below can only come from
// toJson().
void TestUserModel::readsAndWritesTheRow() {
  const QJsonObject row =
      QJsonDocument::fromJson(R"({"users_id":42,"last_date":"2026-12-03","report_usersname":"حسن علي"})")
          .object();
  const UserModel user = UserModel::fromJson(row);
  QCOMPARE(user.users_id, qint64(42));
  QCOMPARE(user.report_usersname, QStringLiteral("حسن علي"));
  QCOMPARE(user.last_date, QStringLiteral("2026-12-03"));
  // The fields are compared by position, so moving one in toJson() fails here even when the values
  // are right.
  const OrderedFields fields = user.toJson();
  QCOMPARE(fields.size(), 3);
  QCOMPARE(fields[0].first, QStringLiteral("report_usersname"));
  QCOMPARE(fields[1].first, QStringLiteral("users_id"));
  QCOMPARE(fields[1].second, QJsonValue(42));
  QCOMPARE(fields[2].first, QStringLiteral("last_date"));
}

void TestUserModel::refusesAnIncompleteRow_data() {
  QTest::addColumn<QByteArray>("row");
  QTest::newRow("no name") << QByteArray(R"({"users_id":42,"last_date":"2026-12-03"})");
  // A null is a key that is present, so testing for the key alone would let this row through.
  QTest::newRow("null name") << QByteArray(R"({"report_usersname":null,"users_id":42,"last_date":"x"})");
  QTest::newRow("id as text") << QByteArray(R"({"report_usersname":"A","users_id":"42","last_date":"x"})");
  QTest::newRow("id not whole") << QByteArray(R"({"report_usersname":"A","users_id":4.5,"last_date":"x"})");
  QTest::newRow("no last date") << QByteArray(R"({"report_usersname":"A","users_id":42})");
  QTest::newRow("date as number") << QByteArray(R"({"report_usersname":"A","users_id":42,"last_date":3})");
}

void TestUserModel::refusesAnIncompleteRow() {
  QFETCH(QByteArray, row);
  // Text that does not parse gives an empty object, which would be refused too, so each row must
  // be valid JSON to test what its name says.
  QVERIFY_THROWS_EXCEPTION(std::exception, UserModel::fromJson(QJsonDocument::fromJson(row).object()));
}

QTEST_GUILESS_MAIN(TestUserModel)
#include "tst_user_model.moc"
