/*
 * Paints a six-week month grid and lists the selected day's entries under it. Entries sit in an
 * immutable shared state with an index from day to places, which the grid's cells and the agenda
 * model both look up, so neither walks the whole list. Mouse and keyboard input on the grid goes
 * through setSelectedDate, which moves the shown month, the title, the grid and the agenda
 * together before it signals. The month buttons go through showMonth instead, which leaves the
 * selection and the agenda alone, so the selected day may lie outside the days shown.
 */
#include "platform/widgets/month_calendar.h"

#include "platform/tasks/release_in_background.h"

#include <QAbstractListModel>
#include <QHash>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace platform {

namespace {
// Five rows would not always do: a month of 31 days starting in the last column needs 6 + 31 = 37
// cells, more than 35.
constexpr int kWeeks = 6;
constexpr int kHeaderHeight = 24;
// AgendaModel::data answers these and AgendaDelegate::paint reads them; they start above
// Qt::UserRole to stay clear of Qt's own roles.
enum AgendaRole { SubjectRole = Qt::UserRole + 1, NotesRole, ColorRole };

// An agenda item: a card in the entry's colour, margin 3, the subject in bold above the notes,
// laid out right to left; the notes are cut with an ellipsis.
class AgendaDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The view draws its rows with one painter, so the pen, font and render hint set here are put
    // back at the end.
    painter->save();
    const QRect card = option.rect.adjusted(3, 3, -3, -3);
    QPainterPath path;
    path.addRoundedRect(card, 6, 6);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, index.data(ColorRole).value<QColor>());
    if (option.state & QStyle::State_HasFocus) painter->strokePath(path, QPen(Qt::black, 1.5));
    painter->setPen(Qt::black);
    const QRect text = card.adjusted(10, 6, -10, -6);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    // With the 80 high row the card is 74 and the text area 62, so each half gets 31; an odd pixel
    // would go to the notes.
    const int half = text.height() / 2;
    painter->drawText(QRect(text.left(), text.top(), text.width(), half),
                      Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap,
                      index.data(SubjectRole).toString());
    painter->setFont(option.font);
    // The width is measured with the painter's current font, so the plain font has to be set
    // before this, or the notes would be cut to bold metrics.
    const QString notes =
        painter->fontMetrics().elidedText(index.data(NotesRole).toString(), Qt::ElideRight, text.width());
    painter->drawText(QRect(text.left(), text.top() + half, text.width(), text.height() - half),
                      Qt::AlignRight | Qt::AlignVCenter, notes);
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    Q_UNUSED(option);
    // MonthCalendar::agendaItemHeight() returns the same 80; change both together.
    return {0, 80};  // as wide as the list
  }
};
}  // namespace

// ---------------------------------------------------------------------------------------------------
// CalendarEntries

struct CalendarEntries::State {
  QList<CalendarEntry> entries;
  QHash<QDate, QList<qsizetype>> byDay;  // the places in `entries` of each day's entries, in order
};

// Default-made objects share one empty state, so making one allocates nothing after the first
// time, and m_state is not null when all() and placesOn() dereference it. The initialisation of
// the local static is thread-safe, which matters because prepare() also comes through here and may
// run on a worker.
CalendarEntries::CalendarEntries() {
  static const std::shared_ptr<const State> none = std::make_shared<const State>();
  m_state = none;
}

// The list is moved into the state first and indexed there, so the places refer to the list that
// is kept. Entries starting on the 3rd, 5th and 3rd give the 3rd {0, 2} and the 5th {1}. Only the
// start counts: an entry running over midnight is found under its first day alone.
CalendarEntries CalendarEntries::prepare(QList<CalendarEntry> entries) {
  auto state = std::make_shared<State>();
  state->entries = std::move(entries);
  const QList<CalendarEntry>& all = state->entries;
  for (qsizetype i = 0; i < all.size(); ++i) state->byDay[all[i].start.date()].append(i);
  CalendarEntries made;
  made.m_state = std::move(state);
  return made;
}

const QList<CalendarEntry>& CalendarEntries::all() const { return m_state->entries; }

// value() gives an empty list for a day without entries and, unlike operator[], inserts nothing
// into the shared state.
QList<qsizetype> CalendarEntries::placesOn(QDate day) const { return m_state->byDay.value(day); }

// The agenda of one day: its entries read in place from the calendar's, so that a day of a
// thousand plans costs nothing to show before its rows are painted.
class AgendaModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  // `places` must have been looked up in these same `entries`, since data() uses them as indexes
  // without a further check. Both are swapped inside one model reset, so the view never pairs new
  // places with old entries.
  void show(CalendarEntries entries, QList<qsizetype> places) {
    beginResetModel();
    releaseInBackground(std::exchange(m_entries, std::move(entries)));
    m_places = std::move(places);
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : int(m_places.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    // Bounds the row by rowCount(), that is by m_places, before it is used as an index below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const CalendarEntry& entry = m_entries.all().at(m_places.at(index.row()));
    switch (role) {
      case Qt::DisplayRole:
      case SubjectRole:
        return entry.subject;
      case NotesRole:
        return entry.notes;
      case ColorRole:
        return entry.color;
      default:
        return {};
    }
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
  }

 private:
  CalendarEntries m_entries;
  QList<qsizetype> m_places;
};

// ---------------------------------------------------------------------------------------------------
// The six weeks, painted; a click selects, a long press reports.
class MonthGrid : public QWidget {
 public:
  explicit MonthGrid(MonthCalendar* calendar) : QWidget(calendar), m_calendar(calendar) {
    setObjectName(QStringLiteral("monthCalendarGrid"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(kHeaderHeight + kWeeks * 36);
    m_press = new QTimer(this);
    m_press->setSingleShot(true);
    connect(m_press, &QTimer::timeout, this, [this] {
      // Cleared before the signal, so the release that follows a long press does not select the
      // day as well, even if a slot runs an event loop of its own.
      m_pressed = false;
      emit m_calendar->dayLongPressed(m_calendar->dateAt(m_pressAt));
    });
  }
  // Whole-pixel cells: a grid 400 wide and 340 high has cells of 57 by 52, and index 9 (third
  // column, second row) starts at (114, 76). The pixels left over at the right and bottom belong
  // to no cell. Painting and dateAt() both use this, so a click lands on the day drawn there.
  QRect cellRect(int index) const {
    const int w = width() / 7;
    const int h = (height() - kHeaderHeight) / kWeeks;
    return {(index % 7) * w, kHeaderHeight + (index / 7) * h, w, h};
  }
  QTimer* m_press;
  QPoint m_pressAt;
  // True from a left press until its release or the long press, whichever comes first.
  bool m_pressed = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QList<QDate> days = m_calendar->shownDays();
    const QLocale english(QLocale::English);
    const int w = width() / 7;
    // The names are taken from the first seven days shown, so they follow the first weekday
    // without a table of their own.
    for (int i = 0; i < 7; ++i)
      painter.drawText(QRect(i * w, 0, w, kHeaderHeight), Qt::AlignCenter,
                       english.toString(days[i], QStringLiteral("ddd")));
    const QColor text = palette().color(QPalette::Text);
    for (int i = 0; i < days.size(); ++i) {
      const QDate day = days[i];
      const QRect cell = cellRect(i);
      // The month number alone is enough: 42 days in a row cannot reach the same month of another
      // year.
      const bool inMonth = day.month() == m_calendar->m_month.month();
      const int numberHeight = painter.fontMetrics().height();
      if (day == m_calendar->m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        const int d = numberHeight + 8;
        // Centred on the number, which is drawn from two pixels below the cell's top and is
        // numberHeight high.
        painter.drawEllipse(
            QRect(cell.center().x() - d / 2, cell.top() + 2 + numberHeight / 2 - d / 2, d, d));
      }
      QColor ink = day == m_calendar->m_selected ? palette().color(QPalette::HighlightedText) : text;
      if (!inMonth) ink.setAlphaF(0.4);
      painter.setPen(ink);
      QFont font = painter.font();
      // Set for each cell, not just for today, because the painter's font carries over to the next
      // cell and would stay bold.
      font.setBold(day == QDate::currentDate());
      painter.setFont(font);
      painter.drawText(cell.adjusted(0, 2, 0, -10), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(day.day()));
      const QList<qsizetype> places = m_calendar->m_entries.placesOn(day);
      const int dots = m_calendar->indicatorCount(day);
      const int size = 6;
      // Centres the row of dots: three take 3 * 9 - 3 = 24 pixels, so the first starts 12 left of
      // the centre. `dots` never exceeds the number of places, which keeps places[k] in range.
      int x = cell.center().x() - (dots * (size + 3) - 3) / 2;
      painter.setPen(Qt::NoPen);
      for (int k = 0; k < dots; ++k, x += size + 3) {
        painter.setBrush(m_calendar->m_entries.all().at(places[k]).color);
        painter.drawEllipse(QRect(x, cell.top() + numberHeight + 8, size, size));
      }
    }
    if (hasFocus()) {
      // The index is -1 when the month buttons have moved the view away from the selected day;
      // then no outline is drawn.
      const int index = days.indexOf(m_calendar->m_selected);
      if (index >= 0) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        // The brush still holds the colour of the last thing filled and would cover the cell.
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cellRect(index).adjusted(1, 1, -1, -1), 4, 4);
      }
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    m_pressAt = event->position().toPoint();
    m_pressed = true;
    // The duration is read at each press, so setLongPressMs() takes effect from the next one.
    m_press->start(m_calendar->m_longPressMs);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (!m_pressed) return;  // the long press has been reported
    m_pressed = false;
    // Without this the timer would still fire and report a long press after a plain click. The day
    // selected is the one under the release, while a long press reports the one under the press; a
    // release off the cells selects nothing.
    m_press->stop();
    const QDate day = m_calendar->dateAt(event->position().toPoint());
    if (day.isValid()) m_calendar->setSelectedDate(day);
  }
  // Right presses are ignored by mousePressEvent, so they start no timer and the day is reported
  // once. A point without a day is still reported, as an invalid date.
  void contextMenuEvent(QContextMenuEvent* event) override {
    // A right click, or the menu key on the selected day, stands for the long press.
    const QDate day = event->reason() == QContextMenuEvent::Mouse ? m_calendar->dateAt(event->pos())
                                                                  : m_calendar->m_selected;
    emit m_calendar->dayLongPressed(day);
  }
  // Moves go through setSelectedDate, so the grid turns to another month when the selection enters
  // it. addMonths() shortens the day to fit: from 31 January, Page Down gives the last of
  // February, and Page Up then gives that same day number in January, not the 31st. Other keys go
  // to the base class, which leaves them to the parent.
  void keyPressEvent(QKeyEvent* event) override {
    const QDate selected = m_calendar->m_selected;
    switch (event->key()) {
      case Qt::Key_Left:
        m_calendar->setSelectedDate(selected.addDays(layoutDirection() == Qt::RightToLeft ? 1 : -1));
        return;
      case Qt::Key_Right:
        m_calendar->setSelectedDate(selected.addDays(layoutDirection() == Qt::RightToLeft ? -1 : 1));
        return;
      case Qt::Key_Up:
        m_calendar->setSelectedDate(selected.addDays(-7));
        return;
      case Qt::Key_Down:
        m_calendar->setSelectedDate(selected.addDays(7));
        return;
      case Qt::Key_PageUp:
        m_calendar->setSelectedDate(selected.addMonths(-1));
        return;
      case Qt::Key_PageDown:
        m_calendar->setSelectedDate(selected.addMonths(1));
        return;
      default:
        QWidget::keyPressEvent(event);
    }
  }

 private:
  MonthCalendar* m_calendar;
};

MonthCalendar::MonthCalendar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("monthCalendar"));
  auto* header = new QHBoxLayout;
  m_title = new QLabel;
  m_title->setObjectName(QStringLiteral("monthCalendarTitle"));
  m_title->setTextFormat(Qt::PlainText);
  QFont bold = m_title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  m_title->setFont(bold);
  auto* previous = new QPushButton(QStringLiteral("‹"));
  previous->setObjectName(QStringLiteral("monthCalendarPrevious"));
  previous->setAccessibleName(QStringLiteral("Previous month"));
  auto* next = new QPushButton(QStringLiteral("›"));
  next->setObjectName(QStringLiteral("monthCalendarNext"));
  next->setAccessibleName(QStringLiteral("Next month"));
  for (QPushButton* button : {previous, next}) button->setFixedWidth(36);
  header->addWidget(m_title, 1);
  header->addWidget(previous);
  header->addWidget(next);
  // m_month is kept at the first of a month, so stepping by months never has to shorten the day.
  connect(previous, &QPushButton::clicked, this, [this] { showMonth(m_month.addMonths(-1)); });
  connect(next, &QPushButton::clicked, this, [this] { showMonth(m_month.addMonths(1)); });

  m_grid = new MonthGrid(this);
  m_agendaModel = new AgendaModel(this);
  m_agenda = new QListView;
  m_agenda->setObjectName(QStringLiteral("monthCalendarAgenda"));
  m_agenda->setModel(m_agendaModel);
  m_agenda->setItemDelegate(new AgendaDelegate(m_agenda));
  // Lets the view measure one row for all of them, so a day with many entries is laid out cheaply;
  // it holds because the delegate's size is fixed.
  m_agenda->setUniformItemSizes(true);
  m_agenda->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_agenda->setFrameShape(QFrame::NoFrame);
  m_agenda->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_agenda->setResizeMode(QListView::Adjust);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->addLayout(header);
  column->addWidget(m_grid, 3);
  column->addWidget(m_agenda, 2);
  // Focus given to the calendar goes to the grid, where the keys are handled.
  setFocusProxy(m_grid);
  // Has to come last: it refreshes the title, the grid and the agenda model, which must exist by
  // then. It also makes m_selected and m_month valid from the start.
  setSelectedDate(QDate::currentDate());
}

// The days are worked out again at each paint, so a repaint is enough; the selection and agenda do
// not depend on the first weekday.
void MonthCalendar::setFirstDayOfWeek(Qt::DayOfWeek day) {
  m_firstDay = day;
  m_grid->update();
}

// Builds the day index on the calling thread, at a cost that grows with the list; for large lists
// call prepare() on a worker and pass its result to the other overload.
void MonthCalendar::setEntries(QList<CalendarEntry> entries) {
  setEntries(CalendarEntries::prepare(std::move(entries)));
}

// A firm's plans run to tens of thousands: each cell and the agenda look up their day's alone.
void MonthCalendar::setEntries(CalendarEntries entries) {
  // The agenda model keeps its own share of the old state until refreshAgenda() replaces it.
  releaseInBackground(std::exchange(m_entries, std::move(entries)));
  m_grid->update();
  refreshAgenda();
}

MonthCalendar::~MonthCalendar() { releaseInBackground(std::exchange(m_entries, CalendarEntries())); }

// An unchanged date still refreshes everything, since showMonth() may have turned the page away
// from it, but it emits nothing, so a slot that sets the same date again does not loop. The signal
// comes last, when the getters and the agenda already show the new day.
void MonthCalendar::setSelectedDate(QDate date) {
  if (!date.isValid()) return;
  const bool changed = date != m_selected;
  m_selected = date;
  m_month = QDate(date.year(), date.month(), 1);
  refreshTitle();
  m_grid->update();
  refreshAgenda();
  if (changed) emit selectedDateChanged(date);
}

void MonthCalendar::showMonth(QDate anyDayOfMonth) {
  if (!anyDayOfMonth.isValid()) return;
  m_month = QDate(anyDayOfMonth.year(), anyDayOfMonth.month(), 1);
  refreshTitle();
  m_grid->update();
}

void MonthCalendar::setLongPressMs(int ms) { m_longPressMs = ms; }

QList<QDate> MonthCalendar::shownDays() const {
  // Both weekdays run from 1 to 7, so adding 7 keeps the difference positive before the remainder.
  // For a first of the month on Wednesday (3), weeks from Sunday (7) give 3 - 7 + 7 = 3 days back,
  // and weeks from Monday (1) give 9 % 7 = 2.
  const int back = (m_month.dayOfWeek() - int(m_firstDay) + 7) % 7;
  const QDate first = m_month.addDays(-back);
  QList<QDate> days;
  for (int i = 0; i < kWeeks * 7; ++i) days << first.addDays(i);
  return days;
}

// Returns copies, which stay valid after the calendar is given other entries.
QList<CalendarEntry> MonthCalendar::entriesOn(QDate day) const {
  QList<CalendarEntry> on;
  const QList<qsizetype> places = m_entries.placesOn(day);
  on.reserve(places.size());
  for (qsizetype place : places) on << m_entries.all().at(place);
  return on;
}

// A day with six entries gives 4, and the grid then colours the dots from its first four.
int MonthCalendar::indicatorCount(QDate day) const {
  return qMin<int>(int(m_entries.placesOn(day).size()), kMaxIndicators);
}

QString MonthCalendar::title() const { return m_title->text(); }

// `gridPos` is in the grid's own coordinates. The strip of weekday names and the leftover pixels
// at the edges match no cell and give an invalid date.
QDate MonthCalendar::dateAt(QPoint gridPos) const {
  const QList<QDate> days = shownDays();
  for (int i = 0; i < days.size(); ++i)
    if (m_grid->cellRect(i).contains(gridPos)) return days[i];
  return {};
}

QWidget* MonthCalendar::grid() const { return m_grid; }

void MonthCalendar::refreshTitle() {
  m_title->setText(QLocale(QLocale::English).toString(m_month, QStringLiteral("MMM, yyyy")));
}

// Entries and places are taken from m_entries together, as show() requires; call this whenever
// either m_entries or m_selected changes.
void MonthCalendar::refreshAgenda() { m_agendaModel->show(m_entries, m_entries.placesOn(m_selected)); }

}  // namespace platform
