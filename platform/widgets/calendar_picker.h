#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QWidget>

class QAbstractButton;
class QPainter;

namespace platform {

class CalendarGrid;

// How a calendar picker is drawn. The owner sets each field through the picker's setters.
struct CalendarLooks {
  QColor background = Qt::transparent;
  QColor headerBackground = QColor(0xEE, 0xEE, 0xEE);
  QColor headerText = Qt::black;
  QFont headerFont;
  QColor selection = QColor(0x21, 0x96, 0xF3);  // the chosen day's circle, the ends of a range
  QColor range = QColor(0x21, 0x96, 0xF3);      // the days between the ends, drawn at 50 % opacity
  QColor today = QColor(0x21, 0x96, 0xF3);      // ring and number of today's cell
  QColor dayText = Qt::black;
  QFont dayFont;
  QColor selectedText = Qt::white;  // numbers of chosen days
  QFont selectedFont;
  QColor weekdayText = QColor(0x75, 0x75, 0x75);  // the row of weekday names
  QColor cellText = Qt::black;                    // months, years and decades of the outer views
};

// The days a calendar picker can show and let the user choose, both included.
struct CalendarBounds {
  QDate first = QDate(1900, 1, 1);
  QDate last = QDate(2100, 12, 31);
};

// A calendar of our own: QCalendarWidget has neither decade and century views nor ranges.
//
// Four views, from the inside out: the days of a month, the months of a year, the years of a decade
// and the decades of a century. The header names the period shown (left-aligned); tapping it zooms
// out one view, its arrows move by one period. Choosing a cell of an outer view zooms into it;
// choosing a day selects it (single mode) or starts or completes a range (range mode: the first tap
// starts it, the second completes it, a third starts a new one). Only the days from minimumDate() to
// maximumDate() (1900-01-01 to 2100-12-31 unless other bounds are set) can be shown or chosen.
// 300 x 300 unless resized.
//
// From the keyboard, the grid takes the focus: the arrows move by a day or a week and Page Up and
// Page Down by a month (in the month view, which an outer view returns to), choosing the day they
// reach in single mode; Space chooses the day (the ends of a range in range mode).
//
// Object names: "calendarPicker", "calendarHeader" (the period's name), "calendarPrevious",
// "calendarNext", "calendarGrid" (the cells).
class CalendarPicker : public QWidget {
  Q_OBJECT
 public:
  enum View { Month, Year, Decade, Century };
  Q_ENUM(View)
  enum Mode { Single, Range };
  Q_ENUM(Mode)

  explicit CalendarPicker(QWidget* parent = nullptr);
  ~CalendarPicker() override;

  QDate minimumDate() const { return m_bounds.first; }
  QDate maximumDate() const { return m_bounds.last; }
  // Bounds with an invalid end or a first day after the last are ignored. The shown month moves
  // inside the new bounds, and a chosen day or range that falls outside them is dropped.
  void setBounds(CalendarBounds bounds);
  bool isSelectable(QDate date) const;

  View view() const { return m_view; }
  void setView(View view);
  // The first day of the month shown; the outer views show its year, decade or century.
  QDate displayDate() const { return m_display; }
  // Clamped into the selectable months; an invalid date is ignored.
  void setDisplayDate(QDate date);
  Mode mode() const { return m_mode; }
  // Changing the mode drops the selection.
  void setMode(Mode mode);

  // The chosen day in single mode; null when none, and always in range mode.
  QDate selectedDate() const { return m_selected; }
  // Range mode: both null before the first tap, only the start while the range is open.
  QDate rangeStart() const { return m_rangeStart; }
  QDate rangeEnd() const { return m_rangeEnd; }
  void clearSelection();

  // The day marked as today: the current date unless one was set.
  QDate today() const;
  void setToday(QDate today);

  QString headerText() const;
  bool canGoPrevious() const;
  bool canGoNext() const;
  // What the arrows and the header do.
  void goPrevious();
  void goNext();
  void zoomOut();

  // A tap on that day as the user makes it: shows the day's month when another period is shown,
  // then chooses the day. False, and nothing changes, for a day that cannot be chosen.
  bool selectDate(QDate date);
  // The day the keyboard stands on in the grid: the chosen day (single mode), else the last day the
  // keys reached, else today, else the first day of the month shown; always in the month shown.
  QDate keyboardDay() const;
  // The cell of the current view that holds `date`, in the grid's coordinates; empty when the view
  // does not show it.
  QRect cellRect(QDate date) const;
  QWidget* grid() const;

  const CalendarLooks& looks() const { return m_looks; }
  void setBackgroundColor(const QColor& color);
  void setHeaderBackground(const QColor& color);
  void setHeaderTextColor(const QColor& color);
  void setHeaderFont(const QFont& font);
  void setSelectionColor(const QColor& color);
  void setRangeColor(const QColor& color);
  void setTodayColor(const QColor& color);
  void setDayTextColor(const QColor& color);
  void setDayFont(const QFont& font);
  void setSelectedTextStyle(const QFont& font, const QColor& color);
  void setWeekdayTextColor(const QColor& color);
  void setCellTextColor(const QColor& color);

 signals:
  void selectionChanged();
  // A range was completed; first <= last.
  void rangeCompleted(QDate first, QDate last);
  void viewChanged(platform::CalendarPicker::View view);
  void displayDateChanged(QDate date);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class CalendarGrid;

  // One cell of the current view: the days it stands for.
  struct Cell {
    QDate first;
    QDate last;
    QString label;
    bool shown = true;   // false for the blank days of other months
    bool inside = true;  // false for the neighbours shown around a decade or a century
  };

  QList<Cell> cells() const;
  QRect cellGeometry(int index) const;
  int cellAt(QPoint position) const;
  void activate(int index);
  // The grid's keys; false for a key it leaves to the dialog.
  bool keyPressed(int key);
  void chooseDay(QDate day);
  void moveBy(int step);
  void paintGrid(QPainter& painter) const;
  void paintDay(QPainter& painter, const Cell& cell, QRect area) const;
  void paintPeriod(QPainter& painter, const Cell& cell, QRect area) const;
  void refresh();

  CalendarLooks m_looks;
  CalendarBounds m_bounds;
  View m_view = Month;
  Mode m_mode = Single;
  QDate m_display;
  QDate m_selected;
  QDate m_rangeStart;
  QDate m_rangeEnd;
  QDate m_today;
  QDate m_keyboardDay;  // where the keys last moved to

  QWidget* m_header;
  QAbstractButton* m_title;
  QAbstractButton* m_previous;
  QAbstractButton* m_next;
  CalendarGrid* m_grid;
};

}  // namespace platform
