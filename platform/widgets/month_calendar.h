#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QWidget>

#include <memory>

class QLabel;
class QListView;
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

// The entries of a calendar with each day's looked up, made where the caller runs: on a worker for
// a firm's tens of thousands of plans, so that MonthCalendar::setEntries(CalendarEntries) takes them
// on the UI thread in a step whose cost does not grow with their count. Never changed once made:
// one may be given to several calendars.
class CalendarEntries {
 public:
  CalendarEntries();
  static CalendarEntries prepare(QList<CalendarEntry> entries);

  const QList<CalendarEntry>& all() const;
  qsizetype size() const { return all().size(); }
  bool isEmpty() const { return all().isEmpty(); }
  // The places in all() of the entries of `day`, in their order.
  QList<qsizetype> placesOn(QDate day) const;

 private:
  struct State;
  std::shared_ptr<const State> m_state;
};

class MonthGrid;
class AgendaModel;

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
  ~MonthCalendar() override;

  void setFirstDayOfWeek(Qt::DayOfWeek day);
  Qt::DayOfWeek firstDayOfWeek() const { return m_firstDay; }
  void setEntries(QList<CalendarEntry> entries);
  // Taken in one step whatever their count; what the calendar held is freed on a worker.
  void setEntries(CalendarEntries entries);
  const QList<CalendarEntry>& entries() const { return m_entries.all(); }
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
  CalendarEntries m_entries;
  QDate m_selected;
  QDate m_month;
  int m_longPressMs = 500;
  QLabel* m_title = nullptr;
  MonthGrid* m_grid = nullptr;
  QListView* m_agenda = nullptr;
  AgendaModel* m_agendaModel = nullptr;
};

}  // namespace platform
