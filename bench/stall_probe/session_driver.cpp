/*
 * Plays a queue of user actions and waits against a live window, from a timer on the window's own
 * thread. The public calls append a step made of a name, a check and a time limit; tick() asks the
 * current step's check again and again until it answers true, then moves on. Widgets are looked up
 * by name when a step runs, not when it is queued, so steps can name pages that do not exist yet.
 * Input is posted as events and at most one step completes per tick, so the application handles
 * what a step caused before the next step looks. The run ends with finished(), carrying the name
 * of the step that failed, if one did.
 */
#include "session_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {
// The editor of a field: the widget itself when it edits text, else its first line editor.
QWidget* editorOf(QWidget* widget) {
  // Null goes straight through, so callers test the result once for both a missing field and a
  // missing editor.
  if (!widget || qobject_cast<QLineEdit*>(widget)) return widget;
  auto* editor = widget->findChild<QLineEdit*>();
  return editor ? editor : widget;
}

// Lets a name sit on a wrapper around the real button. Null when there is no button, which the
// press step takes as a reason to keep waiting.
QAbstractButton* buttonOf(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button;
  return widget ? widget->findChild<QAbstractButton*>() : nullptr;
}

// The lists of a page that have something to scroll, outermost first.
QList<QAbstractScrollArea*> scrollingLists(QWidget* page) {
  QList<QAbstractScrollArea*> lists;
  if (!page) return lists;
  // A list whose rows all fit has a bar maximum of 0 and is left out, since there is nothing to
  // move.
  for (QAbstractScrollArea* area : page->findChildren<QAbstractScrollArea*>())
    if (area->isVisible() && area->verticalScrollBar()->maximum() > 0) lists << area;
  return lists;
}

// What changes while a page is still filling: its lists and how long they are, and the spinners
// on screen (a card built just past a list's edge keeps its picture's spinner until it is drawn).
QString contentSignature(QWidget* page) {
  // Two visible lists with bar maximums 420 and 0 and one spinner in view give "420,0,*". The zero
  // is kept, so a short list that appears still changes the text. The page must not be null.
  QString signature;
  for (QAbstractScrollArea* area : page->findChildren<QAbstractScrollArea*>())
    if (area->isVisible())
      signature += QString::number(area->verticalScrollBar()->maximum()) + QLatin1Char(',');
  // isVisible() is also true for a widget scrolled out of its parent's area; the empty visible
  // region is what tells that case.
  for (QWidget* spinner : page->findChildren<QWidget*>(QStringLiteral("waitingSpinner")))
    if (spinner->isVisible() && !spinner->visibleRegion().isEmpty()) signature += QLatin1Char('*');
  return signature;
}
}  // namespace

SessionDriver::SessionDriver(QWidget* window, std::function<void(const QString&)> onPhase)
    : m_window(window), m_onPhase(std::move(onPhase)) {
  m_timer.setObjectName(QStringLiteral("stallProbeDriver"));
  // The ticks share the thread with the application's work, so they come late while it is busy,
  // and 20 ms is the shortest gap between two steps, not a fixed one.
  m_timer.setInterval(20);
  connect(&m_timer, &QTimer::timeout, this, &SessionDriver::tick);
}

QWidget* SessionDriver::find(const QString& objectName) const {
  // Several widgets may carry the same name, for instance pages kept hidden, so the first visible
  // one counts. Only descendants of the window are searched, not the window itself.
  const QList<QWidget*> all = m_window->findChildren<QWidget*>(objectName);
  for (QWidget* widget : all)
    if (widget->isVisible()) return widget;
  return nullptr;
}

QWidget* SessionDriver::findNamed(const QString& objectName, const QString& accessibleName) const {
  const QList<QWidget*> all = m_window->findChildren<QWidget*>(objectName);
  // An empty accessible name accepts the first visible widget with the object name.
  for (QWidget* widget : all)
    if (widget->isVisible() && (accessibleName.isEmpty() || widget->accessibleName() == accessibleName))
      return widget;
  return nullptr;
}

void SessionDriver::waitFor(const QString& objectName, int timeoutMs) {
  // The pointer itself is the answer: null means wait on. Being visible is enough, so a disabled
  // widget also ends the wait.
  m_steps.push_back(
      {QStringLiteral("wait for ") + objectName, [this, objectName] { return find(objectName); }, timeoutMs});
}

// The check runs once per tick until it answers true, so it may keep state between calls, but that
// state must outlive the queue.
void SessionDriver::waitUntil(const QString& name, Check check, int timeoutMs) {
  m_steps.push_back({name, std::move(check), timeoutMs});
}

void SessionDriver::pause(int ms) {
  // Shared between the calls of the check; -1 means the pause has not begun.
  auto until = std::make_shared<qint64>(-1);
  m_steps.push_back({QStringLiteral("pause %1 ms").arg(ms), [this, until, ms] {
                       // The end is set at the first check, not at queueing. A pause of 600 ms
                       // first checked at 12,000 ends on the first tick at or after 12,600. Even a
                       // pause of 0 uses up one tick.
                       if (*until < 0) *until = m_clock.elapsed() + ms;
                       return m_clock.elapsed() >= *until;
                     }});
}

void SessionDriver::press(const QString& objectName) {
  m_steps.push_back({QStringLiteral("press ") + objectName, [this, objectName] {
                       QAbstractButton* button = buttonOf(find(objectName));
                       // A click on a disabled button would do nothing and the step would still
                       // count as done, so the step waits for the button to be enabled.
                       if (!button || !button->isEnabled()) return false;
                       // Queued: the press's work is an event of its own, as a click's is.
                       QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                       return true;
                     }});
}

// Posted events belong to Qt's event queue, which deletes them, so they must be created with new.
// They arrive in the order posted, the press before the release.
void SessionDriver::postKey(QWidget* target, int key, const QString& text) {
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

void SessionDriver::type(const QString& objectName, const QString& text, int perKeyMs) {
  // One step and one pause per character, so "5000" queues eight steps. The editor is looked up
  // for each character, which allows for a field rebuilt in between. Text already in the field is
  // not cleared, and an empty text queues nothing.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    m_steps.push_back({QStringLiteral("type into ") + objectName, [this, objectName, c] {
                         QWidget* editor = editorOf(find(objectName));
                         if (!editor) return false;
                         if (!editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
                         // For ASCII letters and digits Qt's key code equals the upper-case
                         // character: 'a' gives 65, Key_A. Other characters have no such match
                         // here, and it is the event's text that puts them into the field.
                         const int key = c.isLetterOrNumber() && c.unicode() < 128
                                             ? int(c.toUpper().unicode())
                                             : int(Qt::Key_unknown);
                         postKey(editor, c == QLatin1Char(' ') ? int(Qt::Key_Space) : key, QString(c));
                         return true;
                       }});
    pause(perKeyMs);
  }
}

// For keys that act rather than write: the event carries no text, so a letter key would insert
// nothing. Zero times queues nothing.
void SessionDriver::keyPress(const QString& objectName, int key, int times, int perKeyMs) {
  for (int i = 0; i < times; ++i) {
    m_steps.push_back({QStringLiteral("key into ") + objectName, [this, objectName, key] {
                         QWidget* editor = editorOf(find(objectName));
                         if (!editor) return false;
                         if (!editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
                         postKey(editor, key, QString());
                         return true;
                       }});
    pause(perKeyMs);
  }
}

// The point is in the target's own coordinates. The events go to the target directly, with no
// search for what lies under the point, so the caller has to pass the widget that should receive
// them.
void SessionDriver::postClick(QWidget* target, const QPoint& at) {
  const QPointF local(at);
  const QPointF scene(target->mapTo(target->window(), at));
  const QPointF global(target->mapToGlobal(at));
  QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonPress, local, scene, global,
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  // The button list of a release is the state after it, hence no button here while the press names
  // the left one.
  QCoreApplication::postEvent(target, new QMouseEvent(QEvent::MouseButtonRelease, local, scene, global,
                                                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

// The action runs once, inside the tick itself, and the step is done whatever it did. Time it
// takes is spent in the driver's turn, unlike the work of a press or click.
void SessionDriver::call(const QString& name, std::function<void()> action) {
  m_steps.push_back({name, [action = std::move(action)] {
                       action();
                       return true;
                     }});
}

void SessionDriver::click(const QString& objectName, const QString& accessibleName, int timeoutMs) {
  const QString name = accessibleName.isEmpty() ? objectName : objectName + QLatin1Char(' ') + accessibleName;
  m_steps.push_back({QStringLiteral("click ") + name,
                     [this, objectName, accessibleName] {
                       QWidget* target = findNamed(objectName, accessibleName);
                       // A missing, hidden or disabled target is tried again on the next tick;
                       // when the time is up the click is given up and the session goes on.
                       if (!target || !target->isEnabled()) return false;
                       // The mouse lands on whatever is drawn there: the widget's child under its middle.
                       QPoint at = target->rect().center();
                       if (QWidget* child = target->childAt(at)) {
                         // The point has to be converted before target is replaced. For a card of
                         // 200 by 100 the middle is (99, 49); for a label placed at (20, 30) in it
                         // that becomes (79, 19).
                         at = child->mapFrom(target, at);
                         target = child;
                       }
                       postClick(target, at);
                       return true;
                     },
                     timeoutMs, true});
}

// Done when the page is visible, its signature has stood still for 600 ms and no spinner is in
// view, so even a page that is already full costs at least 600 ms.
void SessionDriver::waitForContent(const QString& pageName, int timeoutMs) {
  struct Settling {
    QString signature;
    qint64 sinceMs = -1;
  };
  auto settling = std::make_shared<Settling>();
  m_steps.push_back({QStringLiteral("content of ") + pageName,
                     [this, pageName, settling] {
                       QWidget* page = find(pageName);
                       if (!page) return false;
                       const QString signature = contentSignature(page);
                       // The test for a negative time matters for a page without lists or
                       // spinners: its signature is empty, like the starting value, and would
                       // otherwise seem to have been steady since before the run. A last change at
                       // 5,300 ms allows the end from 5,900.
                       if (signature != settling->signature || settling->sinceMs < 0) {
                         settling->signature = signature;
                         settling->sinceMs = m_clock.elapsed();
                         return false;
                       }
                       // A spinner that stays gives a steady signature too, so it is refused by
                       // name. When it goes, the signature changes and the 600 ms begin again.
                       if (signature.contains(QLatin1Char('*'))) return false;
                       if (m_clock.elapsed() - settling->sinceMs < 600) return false;
                       *settling = {};  // the step may come round again in a loop of visits
                       return true;
                     },
                     timeoutMs, true});
}

void SessionDriver::scrollLists(const QString& pageName, int timeoutMs) {
  // A list longer than this many pages is gone through in stretches: a few steps at its start, then
  // a jump (the scroll bar's thumb dragged) to each of a number of places spread over its length
  // with a few steps there, so that a list of 57,000 records costs seconds, not half an hour, and
  // still shows what a step and what a jump to far-off records cost.
  constexpr int kLongListPages = 120;
  constexpr int kLeadSteps = 20;
  constexpr int kStations = 30;
  constexpr int kStepsPerStation = 4;
  // The place reached so far, kept between ticks, because each tick makes one move at most and
  // then returns so that the list can scroll and paint.
  struct Progress {
    bool started = false;
    // Guarded pointers, because the page may delete a list between two ticks; such a list reads as
    // null and is passed over.
    QList<QPointer<QAbstractScrollArea>> lists;
    int index = 0;
    bool goingUp = false;
    int lastValue = -1;
    int stuck = 0;
    int station = 0;         // the places jumped to so far in this direction
    int steps = kLeadSteps;  // steps left before the next jump
  };
  auto progress = std::make_shared<Progress>();
  m_steps.push_back(
      {QStringLiteral("scroll the lists of ") + pageName,
       [this, pageName, progress] {
         Progress& p = *progress;
         // The lists are collected once, when the page is first found. One that gains something to
         // scroll later is not included, and a page with none is done at once.
         if (!p.started) {
           QWidget* page = find(pageName);
           if (!page) return false;
           for (QAbstractScrollArea* area : scrollingLists(page)) p.lists << area;
           p.started = true;
         }
         // Lists that are finished, hidden or gone are skipped within the same tick; the loop is
         // left as soon as one move has been made.
         while (p.index < p.lists.size()) {
           QAbstractScrollArea* area = p.lists.at(p.index);
           QScrollBar* bar = area && area->isVisible() ? area->verticalScrollBar() : nullptr;
           const auto turnAround = [&p](bool up) {
             p.goingUp = up;
             p.stuck = 0;
             p.station = 0;
             p.steps = kLeadSteps;
           };
           const auto next = [&p, &turnAround] {
             ++p.index;
             p.lastValue = -1;
             turnAround(false);
           };
           if (!bar) {
             next();
             continue;
           }
           // A list that does not move on is at its end, whatever its bar says.
           const int value = bar->value();
           // Counts readings without movement in a row. It takes eleven to give up on a direction,
           // so a move that shows only some ticks later is not mistaken for the end.
           p.stuck = value == p.lastValue ? p.stuck + 1 : 0;
           p.lastValue = value;
           // Turning resets the count, and the same tick goes on upwards. If the list has shrunk
           // until nothing is left to scroll, this test and the next both hold and the list is
           // finished at once.
           if (!p.goingUp && (value >= bar->maximum() || p.stuck > 10)) turnAround(true);
           if (p.goingUp && (value <= bar->minimum() || p.stuck > 10)) {
             next();
             continue;
           }
           const int range = bar->maximum() - bar->minimum();
           // With a page step of 600 the limit is 72,000: a range up to that is walked page by
           // page, a longer one in stretches. The lower bound of 1 covers a bar with no page step.
           // Worked out on each tick, so a list that grows can change over.
           const bool inStretches = range > kLongListPages * std::max(1, bar->pageStep());
           if (inStretches && p.steps <= 0) {
             // The next place, a step of the list's length further on in this direction.
             ++p.station;
             // For a range of 310,000 the places are 10,000 apart, and the 31st is the end itself,
             // which finishes the direction. The product is 64-bit because a range of 100 million
             // times 31 no longer fits an int.
             const qint64 along = qint64(range) * p.station / (kStations + 1);
             const int target = p.goingUp ? bar->maximum() - int(along) : bar->minimum() + int(along);
             p.steps = kStepsPerStation;
             // Jumps only forward. With pages of 600, the 20 lead steps already reach 12,000, past
             // the first place at 10,000, so four ordinary steps follow to 14,400 and the next
             // jump goes to 20,000.
             if (p.goingUp ? target < value : target > value) {
               bar->setSliderPosition(target);
               return false;
             }
           }
           // Also counted down for short lists, where nothing reads it.
           --p.steps;
           if (!p.goingUp) {
             bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
             return false;
           }
           const int notch = std::max(1, bar->singleStep() * QApplication::wheelScrollLines());
           // Aims at about 300 wheel events for the way up, but at most a page per event. Range
           // 72,000, notch 60 and page 600 give 4 notches, within the limit of 10; a range of
           // 310,000 asks for 18 and gets 10. The limit is kept at 1 or more, since std::clamp
           // needs its upper bound not below its lower.
           const int notches = std::clamp(int(std::ceil(double(range) / (300.0 * notch))), 1,
                                          std::max(1, bar->pageStep() / notch));
           QWidget* viewport = area->viewport();
           const QPointF at(viewport->rect().center());
           // The wheel goes to the viewport, where a scroll area takes its input. 120 is Qt's
           // angle for one notch, and a positive one scrolls towards the start.
           QCoreApplication::postEvent(
               viewport, new QWheelEvent(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false));
           return false;
         }
         *progress = {};
         return true;
       },
       timeoutMs, true});
}

void SessionDriver::tapRow(const QString& pageName, const QString& text, int timeoutMs) {
  m_steps.push_back({QStringLiteral("tap the row ") + (text.isEmpty() ? QStringLiteral("#1") : text) +
                         QStringLiteral(" of ") + pageName,
                     [this, pageName, text] {
                       QWidget* page = find(pageName);
                       if (!page) return false;
                       for (QAbstractItemView* list : page->findChildren<QAbstractItemView*>()) {
                         // Lists that are hidden or still empty are passed over, so the step waits
                         // for rows to arrive.
                         if (!list->isVisible() || !list->model() || list->model()->rowCount() == 0) continue;
                         QModelIndex row = list->model()->index(0, 0);
                         if (!text.isEmpty()) {
                           // Searches the first column of the top level from row 0, for the whole
                           // text. A list without it is skipped for the next one, and if none has
                           // it the step tries again on the next tick.
                           const QModelIndexList found =
                               list->model()->match(row, Qt::DisplayRole, text, 1, Qt::MatchExactly);
                           if (found.isEmpty()) continue;
                           row = found.first();
                         }
                         // Must come before visualRect(), which gives the row's place in the
                         // viewport: a row still scrolled away would yield a point outside it.
                         list->scrollTo(row);
                         postClick(list->viewport(), list->visualRect(row).center());
                         return true;
                       }
                       return false;
                     },
                     timeoutMs, true});
}

void SessionDriver::choose(const QString& objectName, const QString& text, int timeoutMs) {
  m_steps.push_back({QStringLiteral("choose ") + text + QStringLiteral(" in ") + objectName,
                     [this, objectName, text] {
                       QWidget* widget = find(objectName);
                       auto* box = qobject_cast<QComboBox*>(widget);
                       auto* tabs = qobject_cast<QTabBar*>(widget);
                       // At most one of the two casts succeeds. The index stays at -1 for another
                       // kind of widget, a missing widget or a text not there yet, and all of
                       // these mean wait.
                       int index = box ? box->findText(text) : -1;
                       for (int i = 0; tabs && i < tabs->count(); ++i)
                         if (tabs->tabText(i) == text) index = i;
                       if (index < 0) return false;
                       // Queued: the choice's work is an event of its own, as a pick from the pop-up's
                       // or a click on the tab is.
                       const QPointer<QWidget> guarded(widget);
                       QMetaObject::invokeMethod(
                           widget,
                           [guarded, index] {
                             // Choosing the entry that is already current changes nothing and
                             // emits no change signal, yet the step counts as done.
                             if (auto* b = qobject_cast<QComboBox*>(guarded.data()))
                               b->setCurrentIndex(index);
                             if (auto* t = qobject_cast<QTabBar*>(guarded.data())) t->setCurrentIndex(index);
                           },
                           Qt::QueuedConnection);
                       return true;
                     },
                     timeoutMs});
}

void SessionDriver::backTo(const QString& pageName, int timeoutMs) {
  auto lastMs = std::make_shared<qint64>(-1);
  m_steps.push_back({QStringLiteral("back to ") + pageName,
                     [this, pageName, lastMs] {
                       // Asked before any key is sent, so a page that already shows costs no
                       // gesture.
                       if (find(pageName)) {
                         *lastMs = -1;
                         return true;
                       }
                       // One gesture, then time for its page to go before the next.
                       if (*lastMs < 0 || m_clock.elapsed() - *lastMs > 1000) {
                         *lastMs = m_clock.elapsed();
                         QCoreApplication::postEvent(
                             m_window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier));
                         QCoreApplication::postEvent(
                             m_window, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Left, Qt::AltModifier));
                       }
                       return false;
                     },
                     timeoutMs});
}

void SessionDriver::shot(const QString& name) {
  m_steps.push_back({QStringLiteral("shot ") + name, [this, name] {
                       // Read when the step runs; without it the step does nothing. The folder has
                       // to exist, since saving does not create it. Drawing and writing the
                       // picture happen inside the tick, so they take time from the run when it is
                       // set.
                       const QString folder = qEnvironmentVariable("STALL_PROBE_SHOTS");
                       if (!folder.isEmpty())
                         m_window->grab().save(folder + QLatin1Char('/') + name + ".png");
                       return true;
                     }});
}

void SessionDriver::run() {
  // The clock comes first because each time limit, pause and settling time is measured on it. With
  // nothing queued, the first tick reports success.
  m_clock.start();
  m_timer.start();
}

void SessionDriver::tick() {
  // Each path through the body returns, so a tick checks one step and the loop never goes round
  // twice.
  while (m_next < m_steps.size()) {
    Step& step = m_steps[m_next];
    // -1 marks a step not begun. Its time starts here, and its name is reported before its first
    // check, so that work done inside the check falls under the right phase.
    if (m_stepStartMs < 0) {
      m_stepStartMs = m_clock.elapsed();
      if (m_onPhase) m_onPhase(step.name);
    }
    if (!step.done()) {
      // Looked at only after the check has failed, so a step that succeeds late, say after the
      // application was busy for longer than the limit, still counts as done.
      if (m_clock.elapsed() - m_stepStartMs > step.timeoutMs) {
        // A soft step is reported and left behind, and the next one starts on the next tick.
        if (step.soft) {
          if (m_onGaveUp) m_onGaveUp(step.name);
          ++m_next;
          m_stepStartMs = -1;
          return;
        }
        // For any other step the session ends: the timer stops, the steps after it are not run,
        // and its name tells where it stuck.
        m_timer.stop();
        emit finished(false, step.name);
      }
      return;
    }
    ++m_next;
    m_stepStartMs = -1;
    // A pause or a posted event ends this turn: what it started runs in its own events.
    return;
  }
  // Stopped before the signal, so finished() is not emitted again by a later tick.
  m_timer.stop();
  emit finished(true, QString());
}
