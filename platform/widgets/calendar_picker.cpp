/*
 * Shows the days of a month, or the months, years or decades around it, as a grid of cells, and
 * keeps the chosen day or range. The picker holds the state: the grid hands it painting, mouse and
 * keys, and the header's widgets read its looks by reference. cells() describes the current view,
 * and painting, hit-testing and activation share its indexes through cellGeometry(). A tap zooms
 * in until it reaches a day, which chooseDay() records, and the header's title zooms out. Changes
 * of view, month or bounds go through refresh() to bring title and arrows up to date.
 */
#include "platform/widgets/calendar_picker.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace platform {

namespace {
constexpr int kHeaderHeight = 40;
constexpr int kWeekdayRow = 28;
constexpr int kDayRows = 6;  // every month on six weeks, so the grid never jumps
// Three by four gives the twelve cells that the year, decade and century views each fill.
constexpr int kPeriodColumns = 3;
constexpr int kPeriodRows = 4;

// Scales the alpha the colour already has, so a half transparent colour at factor 0.5 ends at a
// quarter.
QColor faded(QColor color, qreal factor) {
  color.setAlphaF(color.alphaF() * factor);
  return color;
}

// Names come from the C locale: the same English words and ASCII digits on every machine.
QString monthName(int month, QLocale::FormatType format) { return QLocale::c().monthName(month, format); }

// Works in whole months, and the result is the first of a month. With bounds starting on 15 March,
// any earlier date gives 1 March, which is itself before the first selectable day; callers that
// need a selectable day must check for that.
QDate clampedMonth(QDate date, const CalendarBounds& bounds) {
  const QDate month(date.year(), date.month(), 1);
  const QDate first(bounds.first.year(), bounds.first.month(), 1);
  const QDate last(bounds.last.year(), bounds.last.month(), 1);
  return qBound(first, month, last);
}

// The days the view shows around `display`.
QDate periodFirst(CalendarPicker::View view, QDate display) {
  const int year = display.year();
  switch (view) {
    case CalendarPicker::Month:
      return QDate(year, display.month(), 1);
    case CalendarPicker::Year:
      return QDate(year, 1, 1);
    case CalendarPicker::Decade:
      // Integer division drops the last digit: 2024 / 10 * 10 is 2020. The century below does the
      // same with two digits and gives 2000.
      return QDate(year / 10 * 10, 1, 1);
    case CalendarPicker::Century:
      return QDate(year / 100 * 100, 1, 1);
  }
  return display;
}

// The day before the next period starts, so month lengths and leap years come out right: for
// February 2024 it is 1 March less a day, the 29th.
QDate periodLast(CalendarPicker::View view, QDate display) {
  const QDate first = periodFirst(view, display);
  switch (view) {
    case CalendarPicker::Month:
      return first.addMonths(1).addDays(-1);
    case CalendarPicker::Year:
      return first.addYears(1).addDays(-1);
    case CalendarPicker::Decade:
      return first.addYears(10).addDays(-1);
    case CalendarPicker::Century:
      return first.addYears(100).addDays(-1);
  }
  return first;
}

int monthsPerStep(CalendarPicker::View view) {
  switch (view) {
    case CalendarPicker::Month:
      return 1;
    case CalendarPicker::Year:
      return 12;
    case CalendarPicker::Decade:
      return 120;
    case CalendarPicker::Century:
      return 1200;
  }
  return 1;
}

// Both ends count and a partial overlap is enough: with bounds starting on 15 March 2024, the cell
// of 2024 can still be opened. For a single day, first and last are equal and this is a plain
// bounds check.
bool overlapsSelectable(QDate first, QDate last, const CalendarBounds& bounds) {
  return last >= bounds.first && first <= bounds.last;
}

// The header's background.
class HeaderBar : public QWidget {
 public:
  HeaderBar(const CalendarLooks& looks, QWidget* parent) : QWidget(parent), m_looks(looks) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), m_looks.headerBackground);
  }

 private:
  // A reference to the picker's own looks, as in the two buttons below: a setter changes the value
  // there and has only to repaint.
  const CalendarLooks& m_looks;
};

// The period's name: left-aligned text that zooms out when tapped. Painted here so that the
// application's style sheet cannot restyle it.
class TitleButton : public QAbstractButton {
 public:
  TitleButton(const CalendarLooks& looks, QWidget* parent) : QAbstractButton(parent), m_looks(looks) {
    setObjectName(QStringLiteral("calendarHeader"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }
  QSize sizeHint() const override { return {120, kHeaderHeight}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(m_looks.headerFont);
    painter.setPen(m_looks.headerText);
    const QRect area = rect().adjusted(12, 0, -4, 0);
    // Measured with the same font it is drawn in; a name too long for the area ends in an ellipsis
    // instead of running under the arrows.
    const QString shown = QFontMetrics(m_looks.headerFont).elidedText(text(), Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
  }

 private:
  const CalendarLooks& m_looks;
};

// A chevron in the header's text colour, faded while there is no period that way.
class ArrowButton : public QAbstractButton {
 public:
  ArrowButton(const CalendarLooks& looks, bool forward, QWidget* parent)
      : QAbstractButton(parent), m_looks(looks), m_forward(forward) {
    setObjectName(forward ? QStringLiteral("calendarNext") : QStringLiteral("calendarPrevious"));
    setAccessibleName(forward ? QStringLiteral("Next") : QStringLiteral("Previous"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(36, kHeaderHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(isEnabled() ? m_looks.headerText : faded(m_looks.headerText, 0.35), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    const QPointF centre = QRectF(rect()).center();
    const qreal half = 5;
    // Half the chevron's width, signed by direction: forward, the ends lie 2.5 to the left of the
    // centre and the tip 2.5 to the right, and backward the two swap.
    const qreal tip = m_forward ? half / 2 : -half / 2;
    QPainterPath chevron;
    chevron.moveTo(centre.x() - tip, centre.y() - half);
    chevron.lineTo(centre.x() + tip, centre.y());
    chevron.lineTo(centre.x() - tip, centre.y() + half);
    painter.drawPath(chevron);
  }

 private:
  const CalendarLooks& m_looks;
  bool m_forward;
};
}  // namespace

// The cells: painted and hit-tested by the picker, which owns the state.
class CalendarGrid : public QWidget {
 public:
  explicit CalendarGrid(CalendarPicker* picker) : QWidget(picker), m_picker(picker) {
    setObjectName(QStringLiteral("calendarGrid"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_picker->paintGrid(painter);
    // Where the keys stand, while they are the grid's.
    if (hasFocus() && m_picker->view() == CalendarPicker::Month) {
      // The frame exists in the month view alone, where one cell is one day. It is drawn after the
      // cells so that it lies over the selection circle.
      const QRect cell = m_picker->cellRect(m_picker->keyboardDay());
      painter.setPen(QPen(m_picker->looks().dayText, 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(QRectF(cell).adjusted(2, 2, -2, -2), 6, 6);
    }
  }
  void keyPressEvent(QKeyEvent* event) override {
    // A key the picker does not use goes to the base class, which leaves it unaccepted so that a
    // parent can handle it.
    if (!m_picker->keyPressed(event->key())) QWidget::keyPressEvent(event);
  }
  void focusInEvent(QFocusEvent* event) override {
    QWidget::focusInEvent(event);
    // The keyboard frame depends on the focus, so gaining or losing it needs a repaint.
    update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QWidget::focusOutEvent(event);
    update();
  }
  // A tap is a press and a release on the same cell.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) m_pressed = m_picker->cellAt(event->position().toPoint());
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Taken and reset before activate(), which can change the view and so give the same index
    // another meaning. It stays -1 when the press hit no cell, and such a release does nothing.
    const int pressed = m_pressed;
    m_pressed = -1;
    event->accept();
    if (event->button() == Qt::LeftButton && pressed >= 0 &&
        m_picker->cellAt(event->position().toPoint()) == pressed)
      m_picker->activate(pressed);
  }

 private:
  CalendarPicker* m_picker;
  int m_pressed = -1;
};

CalendarPicker::CalendarPicker(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("calendarPicker"));
  m_looks.headerFont.setPixelSize(15);
  m_looks.headerFont.setBold(true);
  m_looks.dayFont.setPixelSize(14);
  m_looks.selectedFont = m_looks.dayFont;
  // The display date is kept as the first of its month from here on, so adding months to it never
  // shortens the day.
  m_display = clampedMonth(QDate::currentDate(), m_bounds);

  m_header = new HeaderBar(m_looks, this);
  m_header->setFixedHeight(kHeaderHeight);
  m_title = new TitleButton(m_looks, m_header);
  m_previous = new ArrowButton(m_looks, false, m_header);
  m_next = new ArrowButton(m_looks, true, m_header);
  auto* headerRow = new QHBoxLayout(m_header);
  headerRow->setContentsMargins(0, 0, 4, 0);
  headerRow->setSpacing(0);
  headerRow->addWidget(m_title, 1);
  headerRow->addWidget(m_previous);
  headerRow->addWidget(m_next);

  m_grid = new CalendarGrid(this);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(m_header);
  column->addWidget(m_grid, 1);

  connect(m_title, &QAbstractButton::clicked, this, &CalendarPicker::zoomOut);
  connect(m_previous, &QAbstractButton::clicked, this, &CalendarPicker::goPrevious);
  connect(m_next, &QAbstractButton::clicked, this, &CalendarPicker::goNext);
  setFixedSize(300, 300);
  // Comes last because it writes to the title, both arrows and the grid, which must all exist by
  // then.
  refresh();
}

CalendarPicker::~CalendarPicker() = default;

// Invalid or reversed bounds are ignored and the old ones stay. The new ones are stored before
// anything is checked, since clampedMonth() and the refresh work from them.
void CalendarPicker::setBounds(CalendarBounds bounds) {
  if (!bounds.first.isValid() || !bounds.last.isValid() || bounds.first > bounds.last) return;
  if (bounds.first == m_bounds.first && bounds.last == m_bounds.last) return;
  m_bounds = bounds;
  // A choice the new bounds exclude goes, as it could no longer be made.
  const bool keepSelected = m_selected.isNull() || isSelectable(m_selected);
  // A range survives only if both of its ends do; an end not chosen yet does not count against it.
  const bool keepRange = (m_rangeStart.isNull() || isSelectable(m_rangeStart)) &&
                         (m_rangeEnd.isNull() || isSelectable(m_rangeEnd));
  if (!keepSelected || !keepRange) clearSelection();
  const QDate month = clampedMonth(m_display, m_bounds);
  const bool moved = month != m_display;
  m_display = month;
  refresh();
  if (moved) emit displayDateChanged(month);
}

bool CalendarPicker::isSelectable(QDate date) const {
  return date.isValid() && date >= minimumDate() && date <= maximumDate();
}

// The display month stays as it is, so zooming out and back shows the same month. Setting the
// current view again sends no signal.
void CalendarPicker::setView(View view) {
  if (view == m_view) return;
  m_view = view;
  refresh();
  emit viewChanged(view);
}

// The day is dropped and a month outside the bounds becomes the nearest one inside. The comparison
// comes after that, so a request that ends at the month already shown is silent.
void CalendarPicker::setDisplayDate(QDate date) {
  if (!date.isValid()) return;
  const QDate month = clampedMonth(date, m_bounds);
  if (month == m_display) return;
  m_display = month;
  refresh();
  emit displayDateChanged(month);
}

void CalendarPicker::setMode(Mode mode) {
  if (mode == m_mode) return;
  m_mode = mode;
  // One day and a range are kept in separate fields, so a choice left over from the other mode
  // would linger unseen.
  clearSelection();
}

void CalendarPicker::clearSelection() {
  if (m_selected.isNull() && m_rangeStart.isNull() && m_rangeEnd.isNull()) return;
  m_selected = m_rangeStart = m_rangeEnd = QDate();
  m_grid->update();
  emit selectionChanged();
}

// An invalid date given to setToday() brings the system's date back.
QDate CalendarPicker::today() const { return m_today.isValid() ? m_today : QDate::currentDate(); }

void CalendarPicker::setToday(QDate today) {
  m_today = today;
  m_grid->update();
}

// Reads "March 2024", "2024", "2020 - 2029" or "2000 - 2099", depending on the view.
QString CalendarPicker::headerText() const {
  const QDate first = periodFirst(m_view, m_display);
  const QDate last = periodLast(m_view, m_display);
  switch (m_view) {
    case Month:
      return monthName(first.month(), QLocale::LongFormat) + QLatin1Char(' ') + QString::number(first.year());
    case Year:
      return QString::number(first.year());
    case Decade:
    case Century:
      return QStringLiteral("%1 - %2").arg(first.year()).arg(last.year());
  }
  return {};
}

// There is something earlier exactly when the shown period starts after the first selectable day.
// With 1 March as the minimum, March has no previous month; with 29 February it has one.
bool CalendarPicker::canGoPrevious() const { return periodFirst(m_view, m_display) > minimumDate(); }
bool CalendarPicker::canGoNext() const { return periodLast(m_view, m_display) < maximumDate(); }
void CalendarPicker::goPrevious() { moveBy(-1); }
void CalendarPicker::goNext() { moveBy(1); }

void CalendarPicker::moveBy(int step) {
  if (step < 0 ? !canGoPrevious() : !canGoNext()) return;
  // May overshoot, and setDisplayDate() pulls it back. In the decade view at August 2024, with
  // bounds ending in May 2031, a step of 120 months gives August 2034, which becomes May 2031,
  // still in the next decade.
  setDisplayDate(m_display.addMonths(step * monthsPerStep(m_view)));
}

void CalendarPicker::zoomOut() {
  // Counts on the views being numbered from Month up to Century without gaps; activate() goes the
  // other way.
  if (m_view != Century) setView(View(m_view + 1));
}

// Does in code what a tap on the day does: in range mode one call sets one end. A date outside the
// bounds returns false and changes nothing; choosing the day already selected returns true without
// a signal.
bool CalendarPicker::selectDate(QDate date) {
  if (!isSelectable(date)) return false;
  if (m_view != Month || date.year() != m_display.year() || date.month() != m_display.month()) {
    // The month moves before the view, so a receiver of viewChanged finds the date's month already
    // on display.
    setDisplayDate(date);
    setView(Month);
  }
  chooseDay(date);
  return true;
}

// Picks a day within the displayed month: the selected one, else the last one reached by keys,
// else today, else the first day of the month or the minimum if that is later. With a minimum of
// 15 March, March falls back to the 15th. The remembered key day is not checked against the bounds
// here.
QDate CalendarPicker::keyboardDay() const {
  const auto shown = [this](QDate day) {
    return day.isValid() && day.year() == m_display.year() && day.month() == m_display.month();
  };
  if (m_mode == Single && shown(m_selected)) return m_selected;
  if (shown(m_keyboardDay)) return m_keyboardDay;
  if (shown(today()) && isSelectable(today())) return today();
  return qMax(periodFirst(Month, m_display), minimumDate());
}

// Returns whether the key was used. Arrows and Page keys move from keyboardDay(), and from a wider
// view they also bring back the month view.
bool CalendarPicker::keyPressed(int key) {
  int days = 0;
  int months = 0;
  switch (key) {
    case Qt::Key_Left:
      // In a right-to-left layout the left arrow goes forward in time.
      days = layoutDirection() == Qt::RightToLeft ? 1 : -1;
      break;
    case Qt::Key_Right:
      days = layoutDirection() == Qt::RightToLeft ? -1 : 1;
      break;
    case Qt::Key_Up:
      days = -7;
      break;
    case Qt::Key_Down:
      days = 7;
      break;
    case Qt::Key_PageUp:
      months = -1;
      break;
    case Qt::Key_PageDown:
      months = 1;
      break;
    case Qt::Key_Space:
      if (m_view != Month) setView(Month);
      // keyboardDay() can lie outside the bounds after they have changed, and chooseDay() does not
      // check, so it is checked here.
      if (isSelectable(keyboardDay())) chooseDay(keyboardDay());
      return true;
    default:
      return false;
  }
  const QDate from = keyboardDay();
  if (m_view != Month) setView(Month);
  // addMonths() shortens the day where it must: from 31 January 2024, Page Down reaches 29
  // February. The bounds are applied afterwards, so at the edge the move stops at the last
  // selectable day.
  const QDate day =
      qBound(minimumDate(), months ? from.addMonths(months) : from.addDays(days), maximumDate());
  m_keyboardDay = day;
  setDisplayDate(day);
  // In single mode moving is choosing. In range mode the keys only move the frame, and Space sets
  // an end.
  if (m_mode == Single) chooseDay(day);
  m_grid->update();
  return true;
}

// The cell that holds the date in the current view, so in the year view it is the date's month.
// Empty when no shown cell holds it.
QRect CalendarPicker::cellRect(QDate date) const {
  if (!date.isValid()) return {};
  const QList<Cell> all = cells();
  for (int i = 0; i < all.size(); ++i)
    if (all[i].shown && date >= all[i].first && date <= all[i].last) return cellGeometry(i);
  return {};
}

QWidget* CalendarPicker::grid() const { return m_grid; }

void CalendarPicker::setBackgroundColor(const QColor& color) {
  m_looks.background = color;
  update();
}

void CalendarPicker::setHeaderBackground(const QColor& color) {
  m_looks.headerBackground = color;
  m_header->update();
}

void CalendarPicker::setHeaderTextColor(const QColor& color) {
  m_looks.headerText = color;
  // The text colour is used by the title and by both arrows, so each of them needs a repaint.
  m_header->update();
  m_title->update();
  m_previous->update();
  m_next->update();
}

void CalendarPicker::setHeaderFont(const QFont& font) {
  m_looks.headerFont = font;
  m_title->update();
}

void CalendarPicker::setSelectionColor(const QColor& color) {
  m_looks.selection = color;
  m_grid->update();
}

void CalendarPicker::setRangeColor(const QColor& color) {
  m_looks.range = color;
  m_grid->update();
}

void CalendarPicker::setTodayColor(const QColor& color) {
  m_looks.today = color;
  m_grid->update();
}

void CalendarPicker::setDayTextColor(const QColor& color) {
  m_looks.dayText = color;
  m_grid->update();
}

void CalendarPicker::setDayFont(const QFont& font) {
  m_looks.dayFont = font;
  m_grid->update();
}

void CalendarPicker::setSelectedTextStyle(const QFont& font, const QColor& color) {
  m_looks.selectedFont = font;
  m_looks.selectedText = color;
  m_grid->update();
}

void CalendarPicker::setWeekdayTextColor(const QColor& color) {
  m_looks.weekdayText = color;
  m_grid->update();
}

void CalendarPicker::setCellTextColor(const QColor& color) {
  m_looks.cellText = color;
  m_grid->update();
}

void CalendarPicker::paintEvent(QPaintEvent*) {
  if (m_looks.background.alpha() == 0) return;
  QPainter painter(this);
  painter.fillRect(rect(), m_looks.background);
}

// Lists the cells row by row from the top left. The indexes are what cellAt() returns and
// activate() takes, so the order must match cellGeometry().
QList<CalendarPicker::Cell> CalendarPicker::cells() const {
  QList<Cell> list;
  const int year = m_display.year();
  switch (m_view) {
    case Month: {
      // Weeks start on Sunday; dayOfWeek() is 1 for Monday .. 7 for Sunday.
      const QDate first = periodFirst(Month, m_display);
      // The remainder turns Sunday's 7 into 0, the days to step back. 1 March 2024 is a Friday
      // (5), so the grid starts on Sunday 25 February; a month that begins on a Sunday starts with
      // its own first day.
      const QDate start = first.addDays(-(first.dayOfWeek() % 7));
      for (int i = 0; i < kDayRows * 7; ++i) {
        const QDate day = start.addDays(i);
        list.append({day, day, QString::number(day.day()), day.month() == first.month(), true});
      }
      break;
    }
    case Year:
      for (int month = 1; month <= 12; ++month) {
        const QDate first(year, month, 1);
        list.append(
            {first, first.addMonths(1).addDays(-1), monthName(month, QLocale::ShortFormat), true, true});
      }
      break;
    case Decade: {
      // The decade's ten years with a neighbour on each side.
      const int base = year / 10 * 10;
      for (int i = 0; i < kPeriodColumns * kPeriodRows; ++i) {
        // For 2024 the base is 2020 and the cells run from 2019 to 2030; indexes 1 to 10 are the
        // decade itself.
        const int shown = base - 1 + i;
        list.append(
            {QDate(shown, 1, 1), QDate(shown, 12, 31), QString::number(shown), true, i >= 1 && i <= 10});
      }
      break;
    }
    case Century: {
      const int base = year / 100 * 100;
      for (int i = 0; i < kPeriodColumns * kPeriodRows; ++i) {
        // For 2024 the base is 2000: the cells start with 1990 - 1999 and end with 2100 - 2109,
        // again with the period itself at 1 to 10.
        const int decade = base - 10 + i * 10;
        list.append({QDate(decade, 1, 1), QDate(decade + 9, 12, 31),
                     QStringLiteral("%1 - %2").arg(decade).arg(decade + 9), true, i >= 1 && i <= 10});
      }
      break;
    }
  }
  return list;
}

QRect CalendarPicker::cellGeometry(int index) const {
  const int width = m_grid->width();
  const int height = m_grid->height();
  // Edges from integer division, so that neighbouring cells share them and the range band has no seams.
  if (m_view == Month) {
    const int column = index % 7;
    const int row = index / 7;
    // At the fixed size the grid is 260 high, so a row is (260 - 28) / 6 = 38 and 4 pixels stay
    // free at the bottom. With a width of 300, index 8 is column 1, row 1: left 42, top 66, width
    // 43.
    const int rowHeight = (height - kWeekdayRow) / kDayRows;
    const int left = column * width / 7;
    const int right = (column + 1) * width / 7;
    return QRect(left, kWeekdayRow + row * rowHeight, right - left, rowHeight);
  }
  const int column = index % kPeriodColumns;
  const int row = index / kPeriodColumns;
  const int left = column * width / kPeriodColumns;
  const int right = (column + 1) * width / kPeriodColumns;
  const int top = row * height / kPeriodRows;
  const int bottom = (row + 1) * height / kPeriodRows;
  return QRect(left, top, right - left, bottom - top);
}

// Uses the geometry the cells are painted with. Gives -1 over the weekday names and in the strip
// left under the last row.
int CalendarPicker::cellAt(QPoint position) const {
  const QList<Cell> all = cells();
  for (int i = 0; i < all.size(); ++i)
    if (cellGeometry(i).contains(position)) return i;
  return -1;
}

void CalendarPicker::activate(int index) {
  const QList<Cell> all = cells();
  if (index < 0 || index >= all.size()) return;
  const Cell cell = all[index];
  if (!cell.shown || !overlapsSelectable(cell.first, cell.last, m_bounds)) return;
  if (m_view == Month) {
    chooseDay(cell.first);
    return;
  }
  // Zoom into the cell: its first selectable day keeps the display inside the bounds.
  setDisplayDate(qMax(cell.first, minimumDate()));
  // The month view has returned above, so there is a narrower view to step into.
  setView(View(m_view - 1));
}

// Expects a day inside the bounds; each caller sees to that. In range mode the first call sets the
// start, the second completes the range, and the next one begins a new range.
void CalendarPicker::chooseDay(QDate day) {
  if (m_mode == Single) {
    if (day == m_selected) return;
    m_selected = day;
    m_grid->update();
    emit selectionChanged();
    return;
  }
  if (m_rangeStart.isNull() || m_rangeEnd.isValid()) {
    m_rangeStart = day;
    m_rangeEnd = QDate();
    m_grid->update();
    emit selectionChanged();
    return;
  }
  // The ends may come in either order: the 20th and then the 12th gives 12 to 20. The same day
  // twice is a range of one day.
  if (day < m_rangeStart) {
    m_rangeEnd = m_rangeStart;
    m_rangeStart = day;
  } else {
    m_rangeEnd = day;
  }
  m_grid->update();
  // Sent once both ends are in order, and before rangeCompleted, so a receiver of either signal
  // reads the finished range.
  emit selectionChanged();
  emit rangeCompleted(m_rangeStart, m_rangeEnd);
}

// Needed whenever the view, the display month or the bounds change, as title and arrows depend on
// all three. A new selection touches just the grid.
void CalendarPicker::refresh() {
  m_title->setText(headerText());
  m_previous->setEnabled(canGoPrevious());
  m_next->setEnabled(canGoNext());
  m_title->update();
  m_grid->update();
}

void CalendarPicker::paintGrid(QPainter& painter) const {
  const QList<Cell> all = cells();
  if (m_view == Month) {
    QFont weekdayFont = m_looks.dayFont;
    weekdayFont.setPixelSize(12);
    weekdayFont.setBold(false);
    painter.setFont(weekdayFont);
    painter.setPen(m_looks.weekdayText);
    for (int column = 0; column < 7; ++column) {
      // The first seven cells lend their left edge and width, so each name stands exactly over its
      // column.
      const QRect cell = cellGeometry(column);
      const QRect label(cell.left(), 0, cell.width(), kWeekdayRow);
      // Sunday (7) first.
      const int weekday = column == 0 ? 7 : column;
      painter.drawText(label, Qt::AlignCenter, QLocale::c().dayName(weekday, QLocale::ShortFormat));
    }
  }
  for (int i = 0; i < all.size(); ++i) {
    if (m_view == Month)
      paintDay(painter, all[i], cellGeometry(i));
    else
      paintPeriod(painter, all[i], cellGeometry(i));
  }
}

void CalendarPicker::paintDay(QPainter& painter, const Cell& cell, QRect area) const {
  // A cell that is not shown keeps its place in the grid but stays blank; activate() and
  // cellRect() pass over it too.
  if (!cell.shown) return;
  const QDate day = cell.first;
  const QRectF box(area);
  const QPointF centre = box.center();
  // Six pixels less than the shorter side: a cell of 42 by 38 gets a circle of 32.
  const qreal diameter = qMin(box.width(), box.height()) - 6;
  const QRectF circle(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);

  bool chosen = false;
  bool end = false;
  if (m_mode == Single) {
    end = chosen = day == m_selected;
  } else if (m_rangeStart.isValid()) {
    end = day == m_rangeStart || day == m_rangeEnd;
    // With only the start chosen, that day alone is marked; the days between count once the end is
    // there.
    chosen = end || (m_rangeEnd.isValid() && day > m_rangeStart && day < m_rangeEnd);
    if (chosen && m_rangeEnd.isValid() && m_rangeStart != m_rangeEnd) {
      // The band runs from the start's centre to the end's, under the two circles.
      QRectF band(box.left(), circle.top(), box.width(), diameter);
      if (day == m_rangeStart) band.setLeft(centre.x());
      if (day == m_rangeEnd) band.setRight(centre.x());
      painter.fillRect(band, faded(m_looks.range, 0.5));
    }
  }
  // The lowered opacity, pen and brush belong to this day; without the restore at the end they
  // would carry over to the next cell.
  painter.save();
  if (!isSelectable(day)) painter.setOpacity(0.35);
  // Only the ends get the filled circle; days between them show the band and the selected text
  // style. On a chosen end the circle replaces today's ring.
  if (end) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_looks.selection);
    painter.drawEllipse(circle);
  } else if (day == today()) {
    painter.setPen(QPen(m_looks.today, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
  }
  if (chosen) {
    painter.setFont(m_looks.selectedFont);
    painter.setPen(m_looks.selectedText);
  } else {
    painter.setFont(m_looks.dayFont);
    painter.setPen(day == today() ? m_looks.today : m_looks.dayText);
  }
  painter.drawText(area, Qt::AlignCenter, cell.label);
  painter.restore();
}

void CalendarPicker::paintPeriod(QPainter& painter, const Cell& cell, QRect area) const {
  const auto holds = [&cell](QDate date) {
    return date.isValid() && date >= cell.first && date <= cell.last;
  };
  // In range mode a cell is marked if it holds either end; periods lying wholly between the ends
  // are not. Dates not chosen are null, and holds() is false for them.
  const bool chosen = m_mode == Single ? holds(m_selected) : holds(m_rangeStart) || holds(m_rangeEnd);
  const QRectF pill = QRectF(area).adjusted(6, 12, -6, -12);
  const qreal radius = pill.height() / 2;

  painter.save();
  // Out of bounds is tested first, so a neighbouring period that is also unselectable gets the
  // fainter 0.3.
  if (!overlapsSelectable(cell.first, cell.last, m_bounds))
    painter.setOpacity(0.3);
  else if (!cell.inside)
    painter.setOpacity(0.55);
  // A copy, because the loop below may shrink it for this cell alone. It stops at 9 pixels, and a
  // font sized in points reports a pixel size of -1 and is left as it is.
  QFont font = chosen ? m_looks.selectedFont : m_looks.dayFont;
  if (chosen) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_looks.selection);
    painter.drawRoundedRect(pill, radius, radius);
    painter.setPen(m_looks.selectedText);
  } else if (holds(today())) {
    painter.setPen(QPen(m_looks.today, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(pill.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    painter.setPen(m_looks.today);
  } else {
    painter.setPen(m_looks.cellText);
  }
  // A decade's name is long: shrink it until it fits its pill.
  while (font.pixelSize() > 9 && QFontMetrics(font).horizontalAdvance(cell.label) > pill.width() - 10)
    font.setPixelSize(font.pixelSize() - 1);
  painter.setFont(font);
  painter.drawText(area, Qt::AlignCenter, cell.label);
  painter.restore();
}

}  // namespace platform
