/*
 * Builds a one-sheet XLSX workbook through libxlsxwriter, whose functions are looked up at run
 * time in a table shared by the whole process. The constructor makes the workbook and its sheet or
 * marks the state failed; a failed writer ignores formats and cells, and close() reports the
 * reason. Writing a cell also records its width for its column, so autofit() has to follow the
 * writes. close() comes last, because it frees the workbook together with its sheet and formats.
 */
#include "platform/workbook/workbook_writer.h"

#include <QHash>
#include <QLibrary>
#include <QList>

#include <mutex>

#include <xlsxwriter.h>

namespace platform {

namespace {
// libxlsxwriter (with the zip and crypto libraries it needs) is loaded when the first workbook is
// made, not with the program: exporting is rare, and loading them costs milliseconds at start-up.
struct Xlsx {
  // The types come from the library's header, so calls through these pointers are checked like
  // direct ones, while decltype alone creates no link-time reference to the library.
  decltype(&::workbook_new) workbookNew = nullptr;
  decltype(&::workbook_add_worksheet) addWorksheet = nullptr;
  decltype(&::lxw_workbook_free) workbookFree = nullptr;
  decltype(&::workbook_add_format) addFormat = nullptr;
  decltype(&::format_set_align) setAlign = nullptr;
  decltype(&::format_set_bold) setBold = nullptr;
  decltype(&::format_set_font_size) setFontSize = nullptr;
  decltype(&::format_set_bg_color) setBackground = nullptr;
  decltype(&::format_set_border) setBorder = nullptr;
  decltype(&::worksheet_write_string) writeString = nullptr;
  decltype(&::worksheet_write_number) writeNumber = nullptr;
  decltype(&::worksheet_set_column) setColumn = nullptr;
  decltype(&::workbook_close) close = nullptr;
  decltype(&::lxw_strerror) errorText = nullptr;
  QString failure;  // why it could not be loaded; empty once every function is found
};

// Only the first missing name is kept as the reason, though the remaining lookups still run. One
// miss is enough to leave `failure` set, and the constructor then makes no workbook, so a null
// pointer from here is not called.
template <class Function>
void resolve(QLibrary& library, const char* name, Function& function, QString& failure) {
  function = reinterpret_cast<Function>(library.resolve(name));
  if (!function && failure.isEmpty())
    failure = QStringLiteral("libxlsxwriter has no %1").arg(QLatin1String(name));
}

// Threads that arrive during the first call wait in call_once until the table is filled; after
// that it is only read. A failed load is remembered as well and not tried again.
const Xlsx& xlsx() {
  static Xlsx api;
  static std::once_flag loaded;
  std::call_once(loaded, [] {
    QLibrary library(QStringLiteral("xlsxwriter"), 4);  // stays loaded for the rest of the process
    if (!library.load()) {
      api.failure = QStringLiteral("the workbook library could not be loaded: ") + library.errorString();
      return;
    }
    QString& failure = api.failure;
    resolve(library, "workbook_new", api.workbookNew, failure);
    resolve(library, "workbook_add_worksheet", api.addWorksheet, failure);
    resolve(library, "lxw_workbook_free", api.workbookFree, failure);
    resolve(library, "workbook_add_format", api.addFormat, failure);
    resolve(library, "format_set_align", api.setAlign, failure);
    resolve(library, "format_set_bold", api.setBold, failure);
    resolve(library, "format_set_font_size", api.setFontSize, failure);
    resolve(library, "format_set_bg_color", api.setBackground, failure);
    resolve(library, "format_set_border", api.setBorder, failure);
    resolve(library, "worksheet_write_string", api.writeString, failure);
    resolve(library, "worksheet_write_number", api.writeNumber, failure);
    resolve(library, "worksheet_set_column", api.setColumn, failure);
    resolve(library, "workbook_close", api.close, failure);
    resolve(library, "lxw_strerror", api.errorText, failure);
  });
  return api;
}
}  // namespace

struct WorkbookWriter::State {
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* sheet = nullptr;
  // A format's position here is the number addFormat() returns, so entries must not be removed or
  // reordered. The workbook owns the formats.
  QList<lxw_format*> formats;
  QHash<int, double> widths;  // column -> widest cell
  bool failed = false;

  // An index outside the list, such as the default -1, gives null, which the library takes as no
  // format.
  lxw_format* format(int index) const {
    return index >= 0 && index < formats.size() ? formats.at(index) : nullptr;
  }
  void keepWidth(int column, double width) {
    // A column seen for the first time starts at 0.0; widths of 4, 7 and 5 leave 7.
    double& widest = widths[column];
    if (width > widest) widest = width;
  }
};

WorkbookWriter::WorkbookWriter(const QString& path) : m_state(std::make_unique<State>()) {
  const Xlsx& api = xlsx();
  if (api.failure.isEmpty()) {
    m_state->workbook = api.workbookNew(path.toUtf8().constData());
    m_state->sheet = m_state->workbook ? api.addWorksheet(m_state->workbook, nullptr) : nullptr;
  }
  // The sheet is null if the library, the workbook or the sheet itself could not be had, so one
  // test covers all three. A workbook left without a sheet stays in the state for the destructor
  // to free.
  m_state->failed = !m_state->sheet;
}

WorkbookWriter::~WorkbookWriter() {
  // A workbook never closed is released without writing; libxlsxwriter frees it on close only.
  if (m_state->workbook) {
    xlsx().workbookFree(m_state->workbook);
  }
}

int WorkbookWriter::addFormat(const CellFormat& cell) {
  if (m_state->failed) return -1;
  const Xlsx& api = xlsx();
  lxw_format* format = api.addFormat(m_state->workbook);
  if (cell.horizontal & Qt::AlignHCenter)
    api.setAlign(format, LXW_ALIGN_CENTER);
  else if (cell.horizontal & Qt::AlignRight)
    api.setAlign(format, LXW_ALIGN_RIGHT);
  else
    api.setAlign(format, LXW_ALIGN_LEFT);
  // The library keeps vertical alignment apart from horizontal, so this second call does not undo
  // the one above.
  if (cell.verticalCenter) api.setAlign(format, LXW_ALIGN_VERTICAL_CENTER);
  if (cell.bold) api.setBold(format);
  if (cell.fontSize > 0) api.setFontSize(format, cell.fontSize);
  // rgb() carries alpha in its top byte, while the library expects 0xRRGGBB: opaque red,
  // 0xFFFF0000, becomes 0xFF0000.
  if (cell.background) api.setBackground(format, cell.background->rgb() & 0xFFFFFF);
  if (cell.border) api.setBorder(format, LXW_BORDER_THIN);
  m_state->formats << format;
  return int(m_state->formats.size() - 1);
}

double WorkbookWriter::widthOf(const QString& text) {
  // Wide letters (CJK and the like) take two units; the rest one. A little room for the padding.
  double units = 0;
  // "Total" counts 5 and gets a width of 6; two Hangul syllables count 4 and get 5.
  for (const QChar c : text)
    units += c.unicode() >= 0x1100 && c.unicode() < 0xFB00 && c.script() != QChar::Script_Arabic ? 2 : 1;
  return units + 1.0;
}

void WorkbookWriter::writeText(int row, int column, const QString& text, int format) {
  if (m_state->failed) return;
  // Held in a variable because constData() points into it and must stay valid during the call.
  const QByteArray bytes = text.toUtf8();
  xlsx().writeString(m_state->sheet, lxw_row_t(row), lxw_col_t(column), bytes.constData(),
                     m_state->format(format));
  m_state->keepWidth(column, widthOf(text));
}

void WorkbookWriter::writeNumber(int row, int column, double number, int format) {
  if (m_state->failed) return;
  xlsx().writeNumber(m_state->sheet, lxw_row_t(row), lxw_col_t(column), number, m_state->format(format));
  // The width follows the plain number at up to 15 significant digits, whatever the cell's format:
  // 1234.5 has six characters and gets 7.
  m_state->keepWidth(column, widthOf(QString::number(number, 'g', 15)));
}

void WorkbookWriter::autofit(int first, int last) {
  if (m_state->failed) return;
  for (int column = first; column <= last; ++column) {
    const auto found = m_state->widths.constFind(column);
    if (found == m_state->widths.constEnd()) continue;  // an empty column keeps the default width
    // Excel allows a column at most 255 characters wide, so longer content is capped there.
    xlsx().setColumn(m_state->sheet, lxw_col_t(column), lxw_col_t(column), qMin(*found, 255.0), nullptr);
  }
}

bool WorkbookWriter::close(QString* error) {
  if (m_state->failed || !m_state->workbook) {
    if (error)
      *error = xlsx().failure.isEmpty() ? QStringLiteral("the workbook could not be made") : xlsx().failure;
    return false;
  }
  const lxw_error result = xlsx().close(m_state->workbook);
  m_state->workbook = nullptr;  // freed by the close, whatever its outcome
  if (result != LXW_NO_ERROR) {
    if (error) *error = QString::fromUtf8(xlsx().errorText(result));
    return false;
  }
  return true;
}

}  // namespace platform
