#include "model/auth/validauth.h"
#include "model/design/validators.h"

#include <QTest>

class TestValidators : public QObject {
  Q_OBJECT
 private slots:
  void validInputChecks_data();
  void validInputChecks();
  void emailRule_data();
  void emailRule();
  void requiredValidators();
};

void TestValidators::validInputChecks_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("min");
  QTest::addColumn<int>("max");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("message");  // empty: valid
  const QString sixty = QString(48, 'a') + "@example.com";
  QTest::newRow("two letters are no e-mail") << "ab" << 2 << 50 << "email"
                                             << "E-mail not valid";
  QTest::newRow("an empty e-mail") << "" << 2 << 50 << "email"
                                   << "E-mail not valid";
  QTest::newRow("too long") << sixty << 2 << 50 << "email"
                            << "The value can't be more than 50";
  QTest::newRow("too short") << "a@bcd.com" << 10 << 100 << "email"
                             << "The value can't be less than 10";
  QTest::newRow("empty, not an e-mail field") << "" << 0 << 5 << "text"
                                              << "This is required";
  QTest::newRow("valid") << "rep@zorv.com" << 2 << 50 << "email"
                         << "";
  QTest::newRow("other types skip the e-mail rule") << "ab" << 2 << 50 << "name"
                                                    << "";
}

void TestValidators::validInputChecks() {
  QFETCH(QString, value);
  QFETCH(int, min);
  QFETCH(int, max);
  QFETCH(QString, type);
  QFETCH(QString, message);
  QCOMPARE(validInput(value, min, max, type).value_or(QString()), message);
}

void TestValidators::emailRule_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("valid");
  QTest::newRow("plain") << "a.b-c@mail.example.org" << true;
  QTest::newRow("quoted local part") << "\"a b\"@example.com" << true;
  QTest::newRow("bracketed address") << "x@[10.0.0.1]" << true;
  QTest::newRow("trailing line break") << "a@example.com\n" << false;
  QTest::newRow("leading line break") << "\na@example.com" << false;
  QTest::newRow("double dot") << "a..b@example.com" << false;
  QTest::newRow("one-letter top level") << "a@example.c" << false;
  QTest::newRow("space") << "a b@example.com" << false;
  QTest::newRow("no at sign") << "example.com" << false;
  QTest::newRow("non-ASCII domain") << QString::fromUtf8("a@مثال.com") << false;
}

void TestValidators::emailRule() {
  QFETCH(QString, address);
  QFETCH(bool, valid);
  QCOMPARE(isEmailAddress(address), valid);
}

void TestValidators::requiredValidators() {
  QCOMPARE(requiredFieldValidator(QVariant()), std::optional<QString>("This Is Required"));
  QVERIFY(!requiredFieldValidator(QString("")));
  QCOMPARE(requiredValueValidator(QVariantList()), std::optional<QString>("This is required"));
  QCOMPARE(requiredValueValidator(QStringList()), std::optional<QString>("This is required"));
  QCOMPARE(requiredValueValidator(QString()), std::optional<QString>("This is required"));
  QCOMPARE(requiredValueValidator(QVariant()), std::optional<QString>("This is required"));
  QVERIFY(!requiredValueValidator(QStringList{"Friday"}));
  QCOMPARE(requiredTextValidator(""), std::optional<QString>("This is required"));
  QVERIFY(!requiredTextValidator("Nile"));
  QCOMPARE(requiredSelectionValidator(QVariant()), std::optional<QString>("This is required"));
  QVERIFY(!requiredSelectionValidator(QVariantList()));  // a multiple choice always passes
}

QTEST_GUILESS_MAIN(TestValidators)
#include "tst_validators.moc"
