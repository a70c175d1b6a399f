#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// How a cell looks: its alignment, font and fill, and a thin border on every side when `border`.
struct CellFormat {
  Qt::Alignment horizontal = Qt::AlignLeft;
  bool verticalCenter = false;
  bool bold = false;
  int fontSize = 0;  // 0: the writer's default
  std::optional<QColor> background;
  bool border = false;
};

// A workbook of one sheet under the writer's default sheet name, written as XLSX to `path` by
// close(). Rows and columns count from 0. Every width of the text written is kept, so that
// autofit() can size columns to their content. Not copyable; nothing is written before close().
class WorkbookWriter {
 public:
  explicit WorkbookWriter(const QString& path);
  ~WorkbookWriter();
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  // A format to write cells with; -1 when the workbook could not be made.
  int addFormat(const CellFormat& format);
  void writeText(int row, int column, const QString& text, int format = -1);
  void writeNumber(int row, int column, double number, int format = -1);
  // Sets each column from `first` to `last` to the width of its widest cell written.
  void autofit(int first, int last);
  // Writes the file; false with the reason in `error` when it could not be.
  bool close(QString* error = nullptr);

  // The width, in character units of the default font, that a cell holding `text` needs.
  static double widthOf(const QString& text);

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace platform
