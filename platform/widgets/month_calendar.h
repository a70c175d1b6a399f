#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QWidget>

class QLabel;
class QListView;
class QStandardItemModel;
class QTimer;

namespace platform {

// One appointment of the month calendar.
struct CalendarEntry {
  QDateTime start;
  QDateTime end;
  QString subject;  // plain text
  QString notes;    // plain text
  QVariant id;
  QColor color;
};

class MonthGrid;

// A month calendar with the agenda of the selected day under it: the header names the month
// ("MMM, yyyy", bold, left-aligned) between the buttons to the months before and after; the month
// shows six weeks from the given first weekday, the days named "EE"; a day with entries carries up
// to four indicators in their colours. A click selects a day; a long press on a day (or the context
// menu key on the selected day) reports it. Arrow keys move the selection, Page Up / Down the month.
// Every text is plain text.
//
// Object names: "monthCalendar", "monthCalendarTitle", "monthCalendarPrevious", "monthCalendarNext",
// "monthCalendarGrid", "monthCalendarAgenda".
class MonthCalendar : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxIndicators = 4;

  explicit MonthCalendar(QWidget* parent = nullptr);

  void setFirstDayOfWeek(Qt::DayOfWeek day);
  Qt::DayOfWeek firstDayOfWeek() const { return m_firstDay; }
  void setEntries(QList<CalendarEntry> entries);
  const QList<CalendarEntry>& entries() const { return m_entries; }
  void setSelectedDate(QDate date);  // shows its month too
  QDate selectedDate() const { return m_selected; }
  QDate shownMonth() const { return m_month; }  // the first of the month
  void showMonth(QDate anyDayOfMonth);
  // How long a press must last to count as a long press.
  void setLongPressMs(int ms);
  int agendaItemHeight() const { return 80; }

  // The 42 days shown, from the first weekday on or before the first of the month.
  QList<QDate> shownDays() const;
  QList<CalendarEntry> entriesOn(QDate day) const;  // in the order given
  int indicatorCount(QDate day) const;              // at most kMaxIndicators
  QString title() const;
  // The day under a point of the grid; an invalid date where there is none.
  QDate dateAt(QPoint gridPos) const;
  QWidget* grid() const;
  QListView* agenda() const { return m_agenda; }

 signals:
  void selectedDateChanged(QDate date);
  // A long press on the grid: the day pressed, invalid when the point carries no day.
  void dayLongPressed(QDate date);

 private:
  friend class MonthGrid;
  void refreshAgenda();
  void refreshTitle();

  Qt::DayOfWeek m_firstDay = Qt::Monday;
  QList<CalendarEntry> m_entries;
  QHash<QDate, QList<qsizetype>> m_byDay;  // the places in m_entries of each day's entries, in order
  QDate m_selected;
  QDate m_month;
  int m_longPressMs = 500;
  QLabel* m_title = nullptr;
  MonthGrid* m_grid = nullptr;
  QListView* m_agenda = nullptr;
  QStandardItemModel* m_agendaModel = nullptr;
};

}  // namespace platform
