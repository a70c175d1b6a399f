/*
 * Runs the form validators over tables of inputs. Qt Test calls the function ending in _data
 * first, then runs the test of the same name once for each row, which fetches its columns by name.
 * The message validators return an optional text that holds the message on failure and nothing on
 * success, so the tables of messages write "nothing" as an empty string. Where an input breaks
 * more than one rule, the expected message also fixes which check comes first.
 */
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
  void tripleName_data();
  void tripleName();
  void phoneAndPassword_data();
  void phoneAndPassword();
};

void TestValidators::validInputChecks_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("min");
  QTest::addColumn<int>("max");
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("message");  // empty: valid
  // 48 letters and the 12 characters of "@example.com" make 60: a well-formed address, so only the
  // upper limit of 50 can refuse it.
  const QString sixty = QString(48, 'a') + "@example.com";
  QTest::newRow("two letters are no e-mail") << "ab" << 2 << 50 << "email"
                                             << "E-mail not valid";
  // This value breaks three rules at once: it is no address, it is empty and it is shorter than 2.
  // The expected message shows that the address rule is judged first.
  QTest::newRow("an empty e-mail") << "" << 2 << 50 << "email"
                                   << "E-mail not valid";
  QTest::newRow("too long") << sixty << 2 << 50 << "email"
                            << "The value can't be more than 50";
  QTest::newRow("too short") << "a@bcd.com" << 10 << 100 << "email"
                             << "The value can't be less than 10";
  // With a minimum of 0 the length is in range, so emptiness is refused by a check of its own.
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
  // A validator that returned an empty message would pass as valid here, since both become an
  // empty string.
  QCOMPARE(validInput(value, min, max, type).value_or(QString()), message);
}

void TestValidators::emailRule_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("valid");
  QTest::newRow("plain") << "a.b-c@mail.example.org" << true;
  QTest::newRow("quoted local part") << "\"a b\"@example.com" << true;
  QTest::newRow("bracketed address") << "x@[10.0.0.1]" << true;
  // In many regular expressions $ also matches just before a final line break, so a pattern ended
  // that way would accept this address.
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

// requiredFieldValidator asks whether there is a value at all: a null variant fails, an empty
// string passes. requiredValueValidator also refuses empty strings and lists. The messages differ
// in their capitals, "This Is Required" against "This is required", so the texts are not
// interchangeable.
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

// Although the message asks for a triple name, the limit is a length: 8 characters pass with two
// names, 7 do not. An empty value gets a message of its own.
void TestValidators::tripleName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("message");  // empty: valid
  const QString invalid = QStringLiteral("Please enter a valid Arabic name");
  const QString tooShort = QStringLiteral("Please enter triple name");
  QTest::newRow("empty") << ""
                         << "This is required";
  QTest::newRow("two names, 8 characters with the space") << QStringLiteral("محمد علي") << "";
  QTest::newRow("three names") << QStringLiteral("سارة علي حسن") << "";
  QTest::newRow("four names") << QStringLiteral("نور الهدى سالم كاظم") << "";
  QTest::newRow("7 characters") << QStringLiteral("علي حسن") << tooShort;
  QTest::newRow("one Latin letter") << QStringLiteral("محمد علي x") << invalid;
  QTest::newRow("Latin only") << "Sara Ali Hassan" << invalid;
  QTest::newRow("Western digits") << QStringLiteral("محمد علي 2") << invalid;
  // The parts may be parted by any white space: the no-break spaces among them.
  QTest::newRow("no-break spaces") << QStringLiteral("محمد\u00A0علي\u202Fحسن") << "";
  QTest::newRow("a tab and an ideographic space") << QStringLiteral("محمد\tعلي\u3000حسن") << "";
  QTest::newRow("a zero-width space is no white space") << QStringLiteral("محمد\u200Bعلي حسن") << invalid;
  // The two names and their space make 7 characters and the line break is the eighth, so the value
  // must not be trimmed before it is measured.
  QTest::newRow("a line break at the end counts as a character") << QStringLiteral("علي حسن\n") << "";
  // Spaces alone pass the letter test and are judged by their length.
  QTest::newRow("8 spaces") << QString(8, ' ') << "";
  QTest::newRow("3 spaces") << QString(3, ' ') << tooShort;
}

void TestValidators::tripleName() {
  QFETCH(QString, name);
  QFETCH(QString, message);
  QCOMPARE(tripleNameValidator(name).value_or(QString()), message);
}

// Both rules are tested on length alone: a phone needs exactly 11 characters, a password 6 to 15.
// The rows sit on both sides of each limit.
void TestValidators::phoneAndPassword_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("message");  // empty: valid
  QTest::newRow("phone of 11 digits") << "phone"
                                      << "07801234567"
                                      << "";
  QTest::newRow("phone of 11 characters, whatever they are") << "phone"
                                                             << "0780-123-45"
                                                             << "";
  QTest::newRow("phone of 10") << "phone"
                               << "0780123456"
                               << "The value can't be less than 11";
  QTest::newRow("phone of 12") << "phone"
                               << "078012345678"
                               << "The value can't be more than 11";
  QTest::newRow("password of 5") << "password"
                                 << "12345"
                                 << "The value can't be less than 6";
  QTest::newRow("password of 6") << "password"
                                 << "123456"
                                 << "";
  QTest::newRow("password of 15") << "password" << QString(15, 'p') << "";
  QTest::newRow("password of 16") << "password" << QString(16, 'p') << "The value can't be more than 15";
}

void TestValidators::phoneAndPassword() {
  QFETCH(QString, rule);
  QFETCH(QString, value);
  QFETCH(QString, message);
  // Any rule other than "phone" goes to the password validator, so a new rule in the table needs
  // its own branch here.
  const std::optional<QString> result = rule == "phone" ? phoneValidator(value) : passwordValidator(value);
  QCOMPARE(result.value_or(QString()), message);
}

QTEST_GUILESS_MAIN(TestValidators)
#include "tst_validators.moc"
