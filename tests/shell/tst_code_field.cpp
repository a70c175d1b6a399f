// The code-entry field on its own: typing moves on, Backspace moves back, a paste spreads over the
// boxes, and the whole code is handed over once, when the last box is filled.
#include "platform/widgets/code_field.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class TestCodeField : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void cleanup();
  void typingMovesOnAndCompletesOnce();
  void backspaceMovesBack_data();
  void backspaceMovesBack();
  void pasteSpreadsOverTheBoxes_data();
  void pasteSpreadsOverTheBoxes();
  void correctingABoxCompletesAgain();
  void keysOfThePageGoOn();

 private:
  // The boxes' texts, "-" for an empty one.
  QString boxes() const;
  int focusedBox() const;  // -1 when none has the focus
  void typeInto(int box, const QString& text);

  QWidget* m_window = nullptr;
  platform::CodeField* m_field = nullptr;
};

void TestCodeField::init() {
  m_window = new QWidget;
  m_field = new platform::CodeField(m_window);
  m_window->resize(400, 100);
  m_window->show();
  QVERIFY(QTest::qWaitForWindowActive(m_window));
  m_field->box(0)->setFocus();
}

void TestCodeField::cleanup() {
  delete m_window;
  m_window = nullptr;
}

QString TestCodeField::boxes() const {
  QString shown;
  for (int i = 0; i < m_field->length(); ++i) {
    const QString text = m_field->box(i)->text();
    shown += text.isEmpty() ? QStringLiteral("-") : text;
  }
  return shown;
}

int TestCodeField::focusedBox() const {
  for (int i = 0; i < m_field->length(); ++i)
    if (m_field->box(i)->hasFocus()) return i;
  return -1;
}

void TestCodeField::typeInto(int box, const QString& text) {
  for (const QChar c : text) QTest::keyClick(m_field->box(box), c.toLatin1());
}

void TestCodeField::typingMovesOnAndCompletesOnce() {
  QSignalSpy completed(m_field, &platform::CodeField::completed);
  QCOMPARE(m_field->length(), 5);
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget(), char('1' + i));
    QCOMPARE(focusedBox(), i + 1);
  }
  // Four characters report nothing.
  QCOMPARE(completed.count(), 0);
  QCOMPARE(boxes(), QStringLiteral("1234-"));
  QTest::keyClick(QApplication::focusWidget(), '5');
  QCOMPARE(completed.count(), 1);
  QCOMPARE(completed.first().first().toString(), QStringLiteral("12345"));
  // After the last box the focus leaves the field.
  QCOMPARE(focusedBox(), -1);
}

void TestCodeField::backspaceMovesBack_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("focusAt");     // the box focused before Backspace
  QTest::addColumn<QString>("after");   // the boxes after it
  QTest::addColumn<int>("focusAfter");  // the box focused after it
  QTest::newRow("an empty box: back to the one before, emptied") << "123" << 3 << "12---" << 2;
  QTest::newRow("a full box: emptied, back to the one before") << "12345" << 4 << "1234-" << 3;
  QTest::newRow("a full box in the middle: only it is emptied") << "12345" << 2 << "12-45" << 1;
  QTest::newRow("the first box, full: emptied, the focus stays") << "12345" << 0 << "-2345" << 0;
  QTest::newRow("the first box, empty: nothing moves") << "" << 0 << "-----" << 0;
}

void TestCodeField::backspaceMovesBack() {
  QFETCH(QString, typed);
  QFETCH(int, focusAt);
  QFETCH(QString, after);
  QFETCH(int, focusAfter);
  QSignalSpy completed(m_field, &platform::CodeField::completed);
  if (!typed.isEmpty()) typeInto(0, typed.left(1));
  for (int i = 1; i < typed.size(); ++i) typeInto(i, typed.mid(i, 1));
  m_field->box(focusAt)->setFocus();
  const int before = int(completed.count());
  QTest::keyClick(m_field->box(focusAt), Qt::Key_Backspace);
  QCOMPARE(boxes(), after);
  QCOMPARE(focusedBox(), focusAfter);
  QCOMPARE(completed.count(), before);  // Backspace hands nothing over
}

void TestCodeField::pasteSpreadsOverTheBoxes_data() {
  QTest::addColumn<QString>("pasted");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("handedOver");  // empty: nothing
  QTest::addColumn<int>("focusAfter");
  QTest::newRow("nine characters: the first five") << "987654321"
                                                   << "98765"
                                                   << "98765" << -1;
  QTest::newRow("five") << "A1B2C"
                        << "A1B2C"
                        << "A1B2C" << -1;
  QTest::newRow("three: from the first box, the rest to type") << "123"
                                                               << "123--"
                                                               << "" << 3;
  QTest::newRow("a code with its line breaks") << "\n24680\r\n"
                                               << "24680"
                                               << "24680" << -1;
  QTest::newRow("nothing") << ""
                           << "-----"
                           << "" << 2;
}

void TestCodeField::pasteSpreadsOverTheBoxes() {
  QFETCH(QString, pasted);
  QFETCH(QString, shown);
  QFETCH(QString, handedOver);
  QFETCH(int, focusAfter);
  QSignalSpy completed(m_field, &platform::CodeField::completed);
  QApplication::clipboard()->setText(pasted);
  // Pasted into the third box: it spreads from the first all the same.
  m_field->box(2)->setFocus();
  QTest::keySequence(m_field->box(2), QKeySequence::Paste);
  QCOMPARE(boxes(), shown);
  QCOMPARE(completed.count(), handedOver.isEmpty() ? 0 : 1);
  if (!handedOver.isEmpty()) QCOMPARE(completed.first().first().toString(), handedOver);
  QCOMPARE(focusedBox(), focusAfter);
}

void TestCodeField::correctingABoxCompletesAgain() {
  QSignalSpy completed(m_field, &platform::CodeField::completed);
  m_field->paste(QStringLiteral("11111"));
  QCOMPARE(completed.count(), 1);
  // A box that holds a character takes the one typed in its place.
  m_field->box(2)->setFocus();
  QTest::keyClick(m_field->box(2), '7');
  QCOMPARE(boxes(), QStringLiteral("11711"));
  QCOMPARE(completed.count(), 2);
  QCOMPARE(completed.last().first().toString(), QStringLiteral("11711"));
  QCOMPARE(focusedBox(), 3);
  // A character beyond the basic plane takes one box, whole.
  m_field->box(0)->setFocus();
  QTest::sendKeyEvent(QTest::Click, m_field->box(0), Qt::Key_unknown, QStringLiteral("\U0001D7D8"),
                      Qt::NoModifier);
  QCOMPARE(m_field->box(0)->text(), QStringLiteral("\U0001D7D8"));
  QCOMPARE(completed.last().first().toString(), QStringLiteral("\U0001D7D81711"));
}

void TestCodeField::keysOfThePageGoOn() {
  // Enter and Escape are the page's: the field takes no character for them and lets them go on.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? "\r" : "\x1b");
    QApplication::sendEvent(m_field->box(0), &press);
    QVERIFY(!press.isAccepted());
  }
  QCOMPARE(boxes(), QStringLiteral("-----"));
  QTest::keyClick(m_field->box(0), Qt::Key_Right);
  QCOMPARE(focusedBox(), 1);
  QTest::keyClick(m_field->box(1), Qt::Key_End);
  QCOMPARE(focusedBox(), 4);
  QTest::keyClick(m_field->box(4), Qt::Key_Home);
  QCOMPARE(focusedBox(), 0);
}

QTEST_MAIN(TestCodeField)
#include "tst_code_field.moc"
