#include "platform/widgets/elided_label.h"
#include "platform/widgets/plain_label.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTest>

// The card texts are PlainLabels, which draw a layout kept from the last paint. They must look
// exactly as QLabel draws the same text: these tests put one beside a QLabel set up alike and
// compare their pictures pixel by pixel.
class TestPlainLabel : public QObject {
  Q_OBJECT
 private slots:
  void looksLikeQLabel_data();
  void looksLikeQLabel();
  void measuresLikeQLabel_data();
  void measuresLikeQLabel();
  void aTextThatFitsIsNotLaidOutAgain_data();
  void aTextThatFitsIsNotLaidOutAgain();
  void laysOutAgainOnlyWhenItsTextChanges();
  void elidedLabelLooksLikeQLabel_data();
  void elidedLabelLooksLikeQLabel();
};

namespace {

const QString kLatin = QStringLiteral("The samples arrive late");
const QString kArabic = QStringLiteral("وصلت العينات متأخرة إلى الصيدلية");
const QString kMixed = QStringLiteral("Dr. سارة علي asked about prices 12.5 د.ع");
const QString kParagraph = QStringLiteral(
    "The doctor asked about prices again, the pharmacy stock needs brochures for patients before "
    "the next visit, and the samples of last week arrived late at the clinic.");
const QString kArabicParagraph = QStringLiteral(
    "طلب الطبيب معرفة الأسعار مرة أخرى، ويحتاج مخزون الصيدلية إلى نشرات للمرضى قبل الزيارة "
    "القادمة، ووصلت عينات الأسبوع الماضي متأخرة إلى العيادة.");

QFont cardFont(int pixelSize, QFont::Weight weight = QFont::Normal) {
  QFont font;
  font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic")});
  font.setPixelSize(pixelSize);
  font.setWeight(weight);
  return font;
}

// How a label of the table is set up; applied alike to the QLabel and the PlainLabel.
struct Setup {
  QString text;
  bool wrap = false;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  QSize size{260, 40};
  int margin = 0;
  int indent = -1;
  bool frame = false;
  bool enabled = true;
  QPalette::ColorRole role = QPalette::WindowText;
  QString styleSheet;
  QFont font = cardFont(15);
};

void apply(QLabel& label, const Setup& setup) {
  label.setTextFormat(Qt::PlainText);
  label.setText(setup.text);
  label.setWordWrap(setup.wrap);
  label.setAlignment(setup.alignment);
  label.setMargin(setup.margin);
  label.setIndent(setup.indent);
  if (setup.frame) label.setFrameStyle(QFrame::Box | QFrame::Plain);
  label.setFont(setup.font);
  label.setForegroundRole(setup.role);
  QPalette palette = label.palette();
  palette.setColor(QPalette::Window, Qt::white);
  palette.setColor(QPalette::WindowText, QColor(0x21, 0x21, 0x21));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9e, 0x9e, 0x9e));
  palette.setColor(QPalette::Link, QColor(0x15, 0x65, 0xc0));
  label.setPalette(palette);
  label.setAutoFillBackground(true);
  label.setEnabled(setup.enabled);
  if (!setup.styleSheet.isEmpty()) label.setStyleSheet(setup.styleSheet);
  if (setup.size.isValid()) label.setFixedSize(setup.size);
}

// Both labels shown side by side in one window, then pictured.
QPair<QImage, QImage> pictures(QLabel& ours, QLabel& qts) {
  QWidget window;
  auto* row = new QHBoxLayout(&window);
  row->addWidget(&ours);
  row->addWidget(&qts);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return {};
  QPair<QImage, QImage> shots{ours.grab().toImage(), qts.grab().toImage()};
  ours.setParent(nullptr);
  qts.setParent(nullptr);
  return shots;
}

// The first pixel that differs, for the failure's message.
QString firstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return QStringLiteral("sizes differ");
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return QStringLiteral("at %1,%2: %3 against %4")
            .arg(x)
            .arg(y)
            .arg(QColor(a.pixel(x, y)).name(), QColor(b.pixel(x, y)).name());
  return {};
}

bool holdsInk(const QImage& picture) {
  const QRgb background = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != background) return true;
  return false;
}

}  // namespace

Q_DECLARE_METATYPE(Setup)

void TestPlainLabel::looksLikeQLabel_data() {
  QTest::addColumn<Setup>("setup");
  auto row = [](const char* name, Setup setup) { QTest::newRow(name) << setup; };
  row("Latin, one line", {kLatin});
  row("Arabic, one line", {kArabic});
  row("mixed, one line", {kMixed});
  row("Latin, cut at the right", {kParagraph});
  row("Arabic, cut", {kArabicParagraph});
  row("centred", {kLatin, false, Qt::AlignCenter});
  row("right-aligned", {kLatin, false, Qt::AlignRight | Qt::AlignVCenter});
  row("Arabic, centred", {kArabic, false, Qt::AlignCenter});
  row("at the top, leading", {kMixed, false, Qt::AlignLeading | Qt::AlignTop});
  row("at the bottom, trailing", {kArabic, false, Qt::AlignTrailing | Qt::AlignBottom});
  row("trailing spaces, centred", {kLatin + "   ", false, Qt::AlignCenter});
  row("two lines by a line feed", {"first line\nsecond line\r end", false, Qt::AlignLeft, {260, 60}});
  row("Latin, wrapped", {kParagraph, true, Qt::AlignLeft | Qt::AlignTop, {260, 120}});
  row("Arabic, wrapped", {kArabicParagraph, true, Qt::AlignLeft | Qt::AlignTop, {260, 120}});
  row("Arabic, wrapped, centred", {kArabicParagraph, true, Qt::AlignCenter, {240, 140}});
  row("mixed, wrapped, right", {kMixed + " " + kMixed, true, Qt::AlignRight | Qt::AlignVCenter, {180, 90}});
  row("wrapped, taller than its box", {kParagraph, true, Qt::AlignLeft | Qt::AlignVCenter, {200, 50}});
  row("a word longer than the line", {"Pharmacokinetically-unremarkable", true, Qt::AlignHCenter, {120, 50}});
  // Sized by the window's layout from their size hints, and drawn from the text laid out for them.
  row("short, wrapped, as wide as it asks", {kLatin, true, Qt::AlignLeft | Qt::AlignVCenter, {}});
  row("Arabic, wrapped, as wide as it asks", {kArabic, true, Qt::AlignLeft | Qt::AlignVCenter, {}});
  row("mixed, wrapped, right, as wide as it asks", {kMixed, true, Qt::AlignRight | Qt::AlignVCenter, {}});
  row("one line, as wide as it asks", {kMixed, false, Qt::AlignLeft | Qt::AlignVCenter, {}});
  row("bold heading", {kMixed,
                       false,
                       Qt::AlignLeft,
                       {300, 40},
                       0,
                       -1,
                       false,
                       true,
                       QPalette::WindowText,
                       {},
                       cardFont(18, QFont::Bold)});
  row("margin and indent", {kParagraph, true, Qt::AlignLeft | Qt::AlignTop, {260, 140}, 6, 10});
  row("Arabic, margin and indent", {kArabic, false, Qt::AlignLeft | Qt::AlignVCenter, {300, 40}, 4, 12});
  row("framed, no indent of its own", {kMixed, true, Qt::AlignLeft | Qt::AlignTop, {200, 80}, 0, -1, true});
  row("disabled", {kParagraph, true, Qt::AlignLeft, {260, 120}, 0, -1, false, false});
  row("another foreground role",
      {kLatin, false, Qt::AlignLeft, {260, 40}, 0, -1, false, true, QPalette::Link});
  row("coloured by a style sheet", {kArabic,
                                    false,
                                    Qt::AlignLeft,
                                    {300, 40},
                                    0,
                                    -1,
                                    false,
                                    true,
                                    QPalette::WindowText,
                                    "QLabel { color: #2e7d32; }"});
  row("disabled, style sheet", {kLatin,
                                false,
                                Qt::AlignLeft,
                                {300, 40},
                                0,
                                -1,
                                false,
                                false,
                                QPalette::WindowText,
                                "QLabel:disabled { color: #c62828; }"});
}

void TestPlainLabel::looksLikeQLabel() {
  QFETCH(Setup, setup);
  platform::PlainLabel ours;
  QLabel qts;
  apply(ours, setup);
  apply(qts, setup);
  const auto [mine, theirs] = pictures(ours, qts);
  QVERIFY(!mine.isNull());
  QVERIFY2(holdsInk(theirs), "the text should be drawn");
  QVERIFY2(mine == theirs, qPrintable(firstDifference(mine, theirs)));
  // Its own paint, from one layout (a framed label measures its indent apart, as QLabel does). One
  // as wide as its text may be laid out again for the paint: its last glyph may reach past it.
  if (setup.size.isValid()) QCOMPARE(ours.layoutsMade(), setup.frame ? 2 : 1);
}

void TestPlainLabel::measuresLikeQLabel_data() {
  QTest::addColumn<Setup>("setup");
  QTest::addColumn<int>("width");
  for (const int width : {90, 180, 333}) {
    QTest::addRow("Latin, wrapped, %d", width) << Setup{kParagraph, true} << width;
    QTest::addRow("Arabic, wrapped, %d", width) << Setup{kArabicParagraph, true} << width;
    QTest::addRow("margin and indent, %d", width)
        << Setup{kMixed, true, Qt::AlignLeft | Qt::AlignTop, {}, 5, 9} << width;
    QTest::addRow("framed, %d", width) << Setup{kMixed, true, Qt::AlignRight, {}, 0, -1, true} << width;
  }
  QTest::addRow("one line") << Setup{kArabic} << 200;
  QTest::addRow("line feeds") << Setup{"one\ntwo\nthree", true} << 200;
  QTest::addRow("paragraphs by line feeds, wrapped")
      << Setup{kParagraph + "\n\n" + kArabicParagraph + "\n" + kMixed, true} << 240;
  QTest::addRow("line feeds, unwrapped") << Setup{"one\ntwo\r three"} << 200;
  QTest::addRow("one line, trailing spaces") << Setup{kLatin + "   "} << 200;
  QTest::addRow("one line, right, margin and indent")
      << Setup{kMixed, false, Qt::AlignRight | Qt::AlignVCenter, {}, 3, 7} << 200;
  QTest::addRow("one line, framed") << Setup{kLatin, false, Qt::AlignLeft, {}, 0, -1, true} << 200;
  // Short texts, which QLabel measures at widths they fit in: measured on one layout.
  for (const int width : {60, 400}) {
    QTest::addRow("short, wrapped, %d", width) << Setup{kLatin, true} << width;
    QTest::addRow("Arabic, short, wrapped, %d", width) << Setup{kArabic, true} << width;
    QTest::addRow("half a line, wrapped, %d", width) << Setup{kMixed + " " + kLatin, true} << width;
    QTest::addRow("a word longer than the line, %d", width)
        << Setup{"Pharmacokinetically-unremarkable", true, Qt::AlignHCenter} << width;
    QTest::addRow("short, wrapped, framed, %d", width)
        << Setup{kMixed, true, Qt::AlignLeft | Qt::AlignTop, {}, 2, -1, true} << width;
    QTest::addRow("bold, wrapped, bottom, %d", width) << Setup{kArabic,
                                                               true,
                                                               Qt::AlignRight | Qt::AlignBottom,
                                                               {},
                                                               0,
                                                               4,
                                                               false,
                                                               true,
                                                               QPalette::WindowText,
                                                               {},
                                                               cardFont(18, QFont::Bold)}
                                                      << width;
  }
}

// The height a layout gives the label for a width is QLabel's, and the paint then draws from the
// layout that measured it.
void TestPlainLabel::measuresLikeQLabel() {
  QFETCH(Setup, setup);
  QFETCH(int, width);
  platform::PlainLabel ours;
  QLabel qts;
  apply(ours, setup);
  apply(qts, setup);
  ours.setMinimumSize(0, 0);
  ours.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  qts.setMinimumSize(0, 0);
  qts.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  QCOMPARE(ours.heightForWidth(width), qts.heightForWidth(width));
  QCOMPARE(ours.sizeHint(), qts.sizeHint());
  QCOMPARE(ours.minimumSizeHint(), qts.minimumSizeHint());

  const int made = ours.layoutsMade();
  ours.setFixedSize(width, ours.heightForWidth(width));
  qts.setFixedSize(width, qts.heightForWidth(width));
  const auto [mine, theirs] = pictures(ours, qts);
  QVERIFY2(mine == theirs, qPrintable(firstDifference(mine, theirs)));
  if (!setup.frame) QCOMPARE(ours.layoutsMade(), made);
}

// A text laid out in the lines it ends itself is drawn from that layout at any width those lines
// fit in, wider or narrower, as QLabel draws it there.
void TestPlainLabel::aTextThatFitsIsNotLaidOutAgain_data() {
  QTest::addColumn<Setup>("setup");
  QTest::newRow("Latin, wrapped") << Setup{kLatin, true, Qt::AlignLeft | Qt::AlignVCenter, {}};
  QTest::newRow("Arabic, wrapped") << Setup{kArabic, true, Qt::AlignLeft | Qt::AlignVCenter, {}};
  QTest::newRow("mixed, wrapped, right") << Setup{kMixed, true, Qt::AlignRight | Qt::AlignTop, {}, 3, 5};
  QTest::newRow("two lines, unwrapped") << Setup{"first line\nsecond line", false, Qt::AlignCenter, {}};
}

// Each label in a card of its own, placed as the card lists place their cards: measured for a
// width, then given it (a window's layout would measure at its size hint's width as well).
void TestPlainLabel::aTextThatFitsIsNotLaidOutAgain() {
  QFETCH(Setup, setup);
  QWidget window;
  window.resize(1400, 200);
  auto* ours = new platform::PlainLabel;
  auto* qts = new QLabel;
  apply(*ours, setup);
  apply(*qts, setup);
  QList<QWidget*> cards;
  for (QLabel* label : {static_cast<QLabel*>(ours), qts}) {
    auto* card = new QWidget(&window);
    (new QHBoxLayout(card))->addWidget(label);
    cards << card;
  }
  const auto place = [&](int width) {
    for (int i = 0; i < 2; ++i)
      cards[i]->setGeometry(i * 700, 0, width,
                            qMax(cards[i]->heightForWidth(width), cards[i]->sizeHint().height()));
  };
  place(600);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto same = [&]() -> QString { return firstDifference(ours->grab().toImage(), qts->grab().toImage()); };
  QCOMPARE(same(), QString());
  const int made = ours->layoutsMade();
  // Wider, and narrower by far, yet with room to spare for a glyph reaching past the line's end.
  const int natural = QFontMetrics(ours->font()).horizontalAdvance(setup.text);
  for (const int width : {680, natural + 2 * ours->font().pixelSize() + 2 * setup.margin + 40}) {
    place(width);
    QTRY_COMPARE(ours->width(), qts->width());
    QVERIFY2(holdsInk(qts->grab().toImage()), "the text should be drawn");
    QCOMPARE(same(), QString());
  }
  QCOMPARE(ours->layoutsMade(), made);
}

// Paints again draw the kept layout; a new text, font or width lays the text out again and is
// drawn as QLabel draws it (setText is not virtual: the paint notices the change).
void TestPlainLabel::laysOutAgainOnlyWhenItsTextChanges() {
  QWidget window;  // first, so that it goes last: the labels are its children
  platform::PlainLabel ours;
  QLabel qts;
  Setup setup{kParagraph, true, Qt::AlignLeft | Qt::AlignTop, {260, 160}};
  apply(ours, setup);
  apply(qts, setup);
  auto* row = new QHBoxLayout(&window);
  row->addWidget(&ours);
  row->addWidget(&qts);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto same = [&]() -> QString { return firstDifference(ours.grab().toImage(), qts.grab().toImage()); };
  QCOMPARE(same(), QString());
  const int made = ours.layoutsMade();
  for (int i = 0; i < 3; ++i) ours.repaint();
  QCOMPARE(ours.layoutsMade(), made);

  for (QLabel* label : {static_cast<QLabel*>(&ours), &qts}) label->setText(kArabicParagraph);
  QCOMPARE(same(), QString());
  QCOMPARE(ours.layoutsMade(), made + 1);

  for (QLabel* label : {static_cast<QLabel*>(&ours), &qts}) label->setFont(cardFont(13, QFont::Bold));
  QCOMPARE(same(), QString());
  QCOMPARE(ours.layoutsMade(), made + 2);

  for (QLabel* label : {static_cast<QLabel*>(&ours), &qts}) label->setFixedWidth(170);
  QCOMPARE(same(), QString());
  QCOMPARE(ours.layoutsMade(), made + 3);

  for (QLabel* label : {static_cast<QLabel*>(&ours), &qts}) label->setAlignment(Qt::AlignRight);
  QCOMPARE(same(), QString());
  QCOMPARE(ours.layoutsMade(), made + 3);  // the lines are the same, placed elsewhere

  for (QLabel* label : {static_cast<QLabel*>(&ours), &qts}) label->setWordWrap(false);
  QCOMPARE(same(), QString());
  QCOMPARE(ours.layoutsMade(), made + 4);
}

void TestPlainLabel::elidedLabelLooksLikeQLabel_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("width");
  QTest::newRow("Latin, whole") << kLatin << 300;
  QTest::newRow("Latin, cut") << kParagraph << 220;
  QTest::newRow("Arabic, cut") << kArabicParagraph << 220;
  QTest::newRow("mixed, cut") << kMixed << 150;
}

// The one-line label that ends in an ellipsis draws its cut text from a kept layout too.
void TestPlainLabel::elidedLabelLooksLikeQLabel() {
  QFETCH(QString, text);
  QFETCH(int, width);
  QWidget window;  // first, so that it goes last: the labels are its children
  platform::ElidedLabel ours(text);
  QLabel qts;
  Setup setup{text, false, Qt::AlignLeft | Qt::AlignVCenter, {width, 30}};
  apply(qts, setup);
  apply(ours, setup);
  ours.setFullText(text);
  // Measured before it is shown, on the layout the paint will draw.
  (void)ours.sizeHint();
  const int measured = ours.layoutsMade();
  auto* row = new QHBoxLayout(&window);
  row->addWidget(&ours);
  row->addWidget(&qts);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  qts.setText(ours.text());  // what is shown of the text, cut to the width
  const QImage mine = ours.grab().toImage();
  const QImage theirs = qts.grab().toImage();
  QVERIFY(holdsInk(theirs));
  QVERIFY2(mine == theirs, qPrintable(firstDifference(mine, theirs)));
  const int made = ours.layoutsMade();
  // A text that fits is shaped once: its measures, its eliding and its paint read one layout.
  QCOMPARE(measured, 1);
  if (!ours.isElided()) QCOMPARE(made, 1);
  ours.repaint();
  QCOMPARE(ours.layoutsMade(), made);
}

QTEST_MAIN(TestPlainLabel)
#include "tst_plain_label.moc"
