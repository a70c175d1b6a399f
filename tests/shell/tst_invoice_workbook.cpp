// The invoice workbook read back from its XML: the cells, their types and styles, and the column
// widths, in both forms.
#include "control/drug_store/invoice_workbook.h"
#include "model/class/app_exception.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

namespace {
// The members of a ZIP archive, by name (stored or deflated), read through its central directory.
QHash<QString, QByteArray> unzip(const QByteArray& zip) {
  QHash<QString, QByteArray> files;
  // ZIP stores its numbers in little-endian order and at any offset; these helpers read them
  // without needing alignment and whatever the machine's own order.
  const auto u16 = [&zip](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
  const auto u32 = [&zip](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
  // The end record closes the archive, so it is searched from the back. Its offset 16 holds where
  // the central directory starts and its offset 10 the number of entries.
  const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
  if (end < 0) return files;
  qsizetype entry = u32(end + 16);
  for (int i = 0; i < u16(end + 10); ++i) {
    const quint16 method = u16(entry + 10);
    // Sizes come from the central directory because a local header may leave them at zero and put
    // them after the data.
    const quint32 packed = u32(entry + 20), size = u32(entry + 24);
    const quint16 nameLength = u16(entry + 28);
    const QString name = QString::fromUtf8(zip.mid(entry + 46, nameLength));
    const qsizetype local = u32(entry + 42);
    // The data follows the local header: 30 fixed bytes, then a name and an extra field. Their
    // lengths are read from the local header itself, since its extra field can differ from the
    // directory's.
    const QByteArray data = zip.mid(local + 30 + u16(local + 26) + u16(local + 28), packed);
    // Allocated at the full unpacked size, so one inflate call with Z_FINISH has room for the
    // whole member.
    QByteArray out(qsizetype(size), '\0');
    if (method == 0) {
      out = data;
    } else {
      z_stream stream{};
      // Negative window bits select raw deflate; ZIP members have no zlib header or checksum, and
      // the positive value would make zlib expect them.
      inflateInit2(&stream, -MAX_WBITS);
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
      stream.avail_in = uInt(data.size());
      stream.next_out = reinterpret_cast<Bytef*>(out.data());
      stream.avail_out = uInt(out.size());
      inflate(&stream, Z_FINISH);
      inflateEnd(&stream);
    }
    files.insert(name, out);
    // A directory entry is 46 fixed bytes plus its name, extra field and comment; leaving one out
    // would put the next read in the middle of an entry.
    entry += 46 + nameLength + u16(entry + 30) + u16(entry + 32);
  }
  return files;
}

// One sheet's cells as the workbook holds them: reference -> (type, value, style index).
struct Cell {
  QString type;  // "s" shared text, "n" number (libxlsxwriter leaves it out)
  QString value;
  int style = 0;
};

// The parsed cells next to the raw sheet and style XML, which width(), style() and a direct search
// still need. The order of `strings` must be that of the file, because cells refer to them by
// index.
struct Book {
  QHash<QString, Cell> cells;
  QStringList strings;
  QString sheet;
  QString styles;
  // A shared text is looked up by its index: type "s" with value "3" gives strings[3]. Other cells
  // give their value as written, and a reference that was not read gives an empty text.
  QString text(const QString& ref) const {
    const Cell cell = cells.value(ref);
    return cell.type == "s" ? strings.value(cell.value.toInt()) : cell.value;
  }
  // The width set on column `n` (1-based), or -1 when it has the default.
  double width(int n) const {
    static const QRegularExpression col(R"re(<col min="(\d+)" max="(\d+)" width="([\d.]+)")re");
    for (auto m = col.globalMatch(sheet); m.hasNext();) {
      const auto match = m.next();
      // One col element can cover several columns: min 2 and max 4 set the width of columns 2, 3
      // and 4.
      if (match.captured(1).toInt() <= n && n <= match.captured(2).toInt())
        return match.captured(3).toDouble();
    }
    return -1;
  }
  // The "xf" of the cell's style, as written in styles.xml.
  QString style(const QString& ref) const {
    // Narrowed to cellXfs first, because styles.xml also lists xf elements under cellStyleXfs and
    // a cell's style index counts only those in cellXfs.
    const qsizetype at = styles.indexOf("<cellXfs");
    const QString xfs = styles.mid(at, styles.indexOf("</cellXfs>") - at);
    static const QRegularExpression xf(R"(<xf [^>]*?(/>|>.*?</xf>))");
    QStringList list;
    for (auto m = xf.globalMatch(xfs); m.hasNext();) list << m.next().captured(0);
    return list.value(cells.value(ref).style);
  }
};

// A file that cannot be opened gives an empty Book, so the comparisons in the test fail with the
// missing values.
Book read(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QHash<QString, QByteArray> files = unzip(file.readAll());
  Book book;
  book.sheet = QString::fromUtf8(files.value("xl/worksheets/sheet1.xml"));
  book.styles = QString::fromUtf8(files.value("xl/styles.xml"));
  // Matches entries with a single plain text run, taken as the XML writes them. An entry in
  // another shape would be skipped and would shift the index of those after it.
  static const QRegularExpression si(R"(<si><t[^>]*>(.*?)</t></si>)");
  for (auto m = si.globalMatch(QString::fromUtf8(files.value("xl/sharedStrings.xml"))); m.hasNext();)
    book.strings << m.next().captured(1);
  // Groups 1, 3, 5 and 6 are the reference, style, type and value. A blank cell is written
  // self-closed and does not match, so it is not in `cells`; the check for B4 therefore searches
  // the sheet's XML.
  static const QRegularExpression c(
      R"re(<c r="([A-Z]+\d+)"((?: s="(\d+)")?)((?: t="(\w+)")?)>(?:<v>([^<]*)</v>)?</c>)re");
  for (auto m = c.globalMatch(book.sheet); m.hasNext();) {
    const auto match = m.next();
    book.cells.insert(match.captured(1), {match.captured(5).isEmpty() ? "n" : match.captured(5),
                                          match.captured(6), match.captured(3).toInt()});
  }
  return book;
}
}  // namespace

// The tests judge the finished file, read back through read(), and not the calls made to write it,
// so they hold whatever way the writer builds its cells.
class TestInvoiceWorkbook : public QObject {
  Q_OBJECT
 private slots:
  void detailForm();
  void summaryForm();
  void unwritablePathFails();
};

void TestInvoiceWorkbook::detailForm() {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath("Invoices.xlsx");
  ExportModel full;
  full.invoiceId = 12;
  full.pharmacyName = QStringLiteral("صيدلية النور");
  full.name = QStringLiteral("Velocor 10 mg");
  full.quantity = 20;
  full.bounce = 4;
  full.pharmacyAdress = QStringLiteral("البصرة / العشار / قرب المستشفى الجمهوري");
  full.invoiceApprove1 = QStringLiteral("Approved By - Omar Hadi");
  full.invoiceApprove2 = QStringLiteral("Pending");
  full.invoiceDrugstoreName = QStringLiteral("مذخر الخليج-1001");
  // The second row is a default model, which puts every field's missing value into row 4 next to
  // the filled row 3.
  writeInvoicesWorkbook(path, "2026-12-01 To 2026-12-15", {full, ExportModel()});
  const Book book = read(path);
  // The range text is split at " To " into two cells of row 1, and the column headers follow in
  // row 2.
  QCOMPARE(book.text("B1"), QStringLiteral("Date From: 2026-12-01"));
  QCOMPARE(book.text("C1"), QStringLiteral("Date To: 2026-12-15"));
  QVERIFY(!book.cells.contains("A1"));
  const QStringList headers{"Invoice ID",      "Pharmacy Name", "Items",      "Quantity", "Bounce",
                            "Alternative",     "Region",        "Zone",       "Ph. No.",  "Address",
                            "Drug Store Name", "1st Approve",   "2nd Approve"};
  for (int i = 0; i < headers.size(); ++i) {
    // Builds the reference from the column's position: i = 1 gives "B2", and the 13 headers run
    // from A2 to M2.
    const QString ref = QChar(u'A' + i) + QStringLiteral("2");
    QCOMPARE(book.text(ref), headers.at(i));
    const QString xf = book.style(ref);
    QVERIFY2(xf.contains(R"(horizontal="center")") && xf.contains(R"(vertical="center")"), qPrintable(xf));
  }
  // The header's font (bold, 12) and fill (#F1CCB3) and the thin borders.
  QVERIFY(book.styles.contains(R"(<sz val="12"/>)"));
  // Colours are stored with their alpha in front, so #F1CCB3 appears as FFF1CCB3.
  QVERIFY(book.styles.contains("FFF1CCB3"));
  QVERIFY(book.styles.contains(R"(<left style="thin">)"));
  // Numbers stay numbers, a missing one is 0, a missing text an empty text.
  QCOMPARE(book.cells.value("A3").type, QStringLiteral("n"));
  QCOMPARE(book.cells.value("A3").value, QStringLiteral("12"));
  QCOMPARE(book.cells.value("D3").value, QStringLiteral("20"));
  QCOMPARE(book.text("B3"), QStringLiteral("صيدلية النور"));
  // The type tells a written 0 from no cell at all: a reference that was not read would have an
  // empty type.
  QCOMPARE(book.cells.value("A4").type, QStringLiteral("n"));
  QCOMPARE(book.cells.value("A4").value, QStringLiteral("0"));
  QCOMPARE(book.cells.value("E4").value, QStringLiteral("0"));
  // An empty text is a blank cell that keeps its border.
  QCOMPARE(book.text("B4"), QString());
  QVERIFY(book.sheet.contains(QStringLiteral("<c r=\"B4\" s=")));
  // Items left, address and drug stores right, the rest centred; all centred vertically.
  QVERIFY(book.style("C3").contains(R"(horizontal="left")") || !book.style("C3").contains("horizontal"));
  QVERIFY(book.style("J3").contains(R"(horizontal="right")"));
  QVERIFY(book.style("K3").contains(R"(horizontal="right")"));
  QVERIFY(book.style("A3").contains(R"(horizontal="center")"));
  QVERIFY(book.style("M3").contains(R"(vertical="center")"));
  // Widths follow the widest cell of each column.
  QVERIFY(book.width(10) > book.width(1));
  // Widths count in characters. The approval text has 23 and its header "1st Approve" only 11, so
  // the data sets this column's width.
  QVERIFY(book.width(12) >= QString("Approved By - Omar Hadi").size());
  // Here the header decides: "Pharmacy Name" has 13 characters and the pharmacy in row 3 has 12,
  // so headers must be measured too.
  QVERIFY(book.width(2) >= QString("Pharmacy Name").size());
}

void TestInvoiceWorkbook::summaryForm() {
  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath("Invoices.xlsx");
  SummaryExportModel row;
  row.name = QStringLiteral("Velocor 10 mg");
  row.totalQuantity = QStringLiteral("120");
  row.totalBounce = QStringLiteral("12");
  // The list's element type selects the summary form of the writer, so it is spelled out. The
  // range covers one day, and both dates are still written.
  writeInvoicesWorkbook(path, "2026-12-05 To 2026-12-05", QList<SummaryExportModel>{row});
  const Book book = read(path);
  QCOMPARE(book.text("B1"), QStringLiteral("Date From: 2026-12-05"));
  QCOMPARE(book.text("C1"), QStringLiteral("Date To: 2026-12-05"));
  QCOMPARE(book.text("A2"), QStringLiteral("Items"));
  QCOMPARE(book.text("C2"), QStringLiteral("Total Bounce"));
  // The summary has three columns, so nothing may stand in the fourth.
  QVERIFY(!book.cells.contains("D2"));
  QCOMPARE(book.cells.value("B3").type, QStringLiteral("s"));  // totals are texts
  QCOMPARE(book.text("B3"), QStringLiteral("120"));
  QVERIFY(book.style("B3").contains(R"(horizontal="center")"));
  QVERIFY(book.width(1) >= QString("Velocor 10 mg").size());
}

void TestInvoiceWorkbook::unwritablePathFails() {
  // The empty list leaves the path as the reason for the failure: its folder does not exist, and
  // the writer must report that with an AppException instead of returning as if the file were
  // there.
  QVERIFY_THROWS_EXCEPTION(AppException, writeInvoicesWorkbook("/nonexistent-folder/Invoices.xlsx", "a To b",
                                                               QList<ExportModel>{}));
}

QTEST_MAIN(TestInvoiceWorkbook)
#include "tst_invoice_workbook.moc"
