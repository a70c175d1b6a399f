#include "platform/workbook/workbook_writer.h"

#include <QHash>
#include <QList>

#include <xlsxwriter.h>

namespace platform {

struct WorkbookWriter::State {
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* sheet = nullptr;
  QList<lxw_format*> formats;
  QHash<int, double> widths;  // column -> widest cell
  bool failed = false;

  lxw_format* format(int index) const {
    return index >= 0 && index < formats.size() ? formats.at(index) : nullptr;
  }
  void keepWidth(int column, double width) {
    double& widest = widths[column];
    if (width > widest) widest = width;
  }
};

WorkbookWriter::WorkbookWriter(const QString& path) : m_state(std::make_unique<State>()) {
  m_state->workbook = workbook_new(path.toUtf8().constData());
  m_state->sheet = m_state->workbook ? workbook_add_worksheet(m_state->workbook, nullptr) : nullptr;
  m_state->failed = !m_state->sheet;
}

WorkbookWriter::~WorkbookWriter() {
  // A workbook never closed is released without writing; libxlsxwriter frees it on close only.
  if (m_state->workbook) {
    lxw_workbook_free(m_state->workbook);
  }
}

int WorkbookWriter::addFormat(const CellFormat& cell) {
  if (m_state->failed) return -1;
  lxw_format* format = workbook_add_format(m_state->workbook);
  if (cell.horizontal & Qt::AlignHCenter)
    format_set_align(format, LXW_ALIGN_CENTER);
  else if (cell.horizontal & Qt::AlignRight)
    format_set_align(format, LXW_ALIGN_RIGHT);
  else
    format_set_align(format, LXW_ALIGN_LEFT);
  if (cell.verticalCenter) format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
  if (cell.bold) format_set_bold(format);
  if (cell.fontSize > 0) format_set_font_size(format, cell.fontSize);
  if (cell.background) format_set_bg_color(format, cell.background->rgb() & 0xFFFFFF);
  if (cell.border) format_set_border(format, LXW_BORDER_THIN);
  m_state->formats << format;
  return int(m_state->formats.size() - 1);
}

double WorkbookWriter::widthOf(const QString& text) {
  // Wide letters (CJK and the like) take two units; the rest one. A little room for the padding.
  double units = 0;
  for (const QChar c : text)
    units += c.unicode() >= 0x1100 && c.unicode() < 0xFB00 && c.script() != QChar::Script_Arabic ? 2 : 1;
  return units + 1.0;
}

void WorkbookWriter::writeText(int row, int column, const QString& text, int format) {
  if (m_state->failed) return;
  const QByteArray bytes = text.toUtf8();
  worksheet_write_string(m_state->sheet, lxw_row_t(row), lxw_col_t(column), bytes.constData(),
                         m_state->format(format));
  m_state->keepWidth(column, widthOf(text));
}

void WorkbookWriter::writeNumber(int row, int column, double number, int format) {
  if (m_state->failed) return;
  worksheet_write_number(m_state->sheet, lxw_row_t(row), lxw_col_t(column), number, m_state->format(format));
  m_state->keepWidth(column, widthOf(QString::number(number, 'g', 15)));
}

void WorkbookWriter::autofit(int first, int last) {
  if (m_state->failed) return;
  for (int column = first; column <= last; ++column) {
    const auto found = m_state->widths.constFind(column);
    if (found == m_state->widths.constEnd()) continue;  // an empty column keeps the default width
    worksheet_set_column(m_state->sheet, lxw_col_t(column), lxw_col_t(column), qMin(*found, 255.0), nullptr);
  }
}

bool WorkbookWriter::close(QString* error) {
  if (m_state->failed || !m_state->workbook) {
    if (error) *error = QStringLiteral("the workbook could not be made");
    return false;
  }
  const lxw_error result = workbook_close(m_state->workbook);
  m_state->workbook = nullptr;  // freed by the close, whatever its outcome
  if (result != LXW_NO_ERROR) {
    if (error) *error = QString::fromUtf8(lxw_strerror(result));
    return false;
  }
  return true;
}

}  // namespace platform
