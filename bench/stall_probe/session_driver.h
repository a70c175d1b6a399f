#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

// Plays a scripted session on the real program's window as a user would: it waits for a screen
// (a visible widget by object name), posts key presses one at a time and presses buttons through
// the event queue, so that every piece of work the program does in answer is an event of its own,
// timed by the monitor.
class SessionDriver : public QObject {
  Q_OBJECT
 public:
  using Check = std::function<bool()>;
  struct Step {
    QString name;
    Check done;  // polled until true; an action is a check that acts once and returns true
    int timeoutMs = 30000;
    // A step that may give up: past its time the session goes on with the next step (and says so
    // through onGaveUp) instead of stopping.
    bool soft = false;
  };

  explicit SessionDriver(QWidget* window, std::function<void(const QString&)> onPhase);
  // Told of every soft step that gave up, by its name.
  void setOnGaveUp(std::function<void(const QString&)> onGaveUp) { m_onGaveUp = std::move(onGaveUp); }

  // Actions and waits, appended to the script.
  void waitFor(const QString& objectName, int timeoutMs = 30000);
  void waitUntil(const QString& name, Check check, int timeoutMs = 30000);
  void pause(int ms);
  void press(const QString& objectName);
  void type(const QString& objectName, const QString& text, int perKeyMs = 110);
  void keyPress(const QString& objectName, int key, int times = 1, int perKeyMs = 110);
  // Saves the window as <folder>/<name>.png when STALL_PROBE_SHOTS names a folder (for looking at
  // what the session showed; nothing is saved otherwise).
  void shot(const QString& name);
  // A step of the probe's own, run once (marking where a screen's figures begin and end).
  void call(const QString& name, std::function<void()> action);
  // Clicks the visible widget `objectName` as a mouse does, at its middle; with `accessibleName`,
  // the one of that name (the home tiles share their object name and differ by their title). Gives
  // up after `timeoutMs`, as tapRow does.
  void click(const QString& objectName, const QString& accessibleName = {}, int timeoutMs = 30000);
  // Waits until the page `pageName` shows with its content: no page spinner ("waitingSpinner"), and
  // the lengths of its lists unchanged for 600 ms. Gives up after `timeoutMs`.
  void waitForContent(const QString& pageName, int timeoutMs = 180000);
  // Scrolls every list of the page `pageName` to its end and back, as a user goes through it: down
  // one page step of its scroll bar per turn, then up by the mouse wheel, one event per turn (on a
  // list of more than 300 wheel notches, a fast spin: several notches an event, at most a page).
  // A list of more than 120 pages is gone through in stretches, both ways: 20 steps from its end,
  // then 30 jumps of the scroll bar's thumb to places spread over its length, 4 steps after each.
  void scrollLists(const QString& pageName, int timeoutMs = 900000);
  // Taps the row of the first list of the page `pageName` that reads `text` (the first row when
  // `text` is empty), as a mouse click on it.
  void tapRow(const QString& pageName, const QString& text = {}, int timeoutMs = 60000);
  // Chooses `text` in the visible drop-down list (QComboBox) or tab bar `objectName`, as picking it
  // from the list's pop-up or clicking the tab does.
  void choose(const QString& objectName, const QString& text, int timeoutMs = 30000);
  // Goes back (Alt+Left, the back gesture, once a second) until the page `pageName` shows.
  void backTo(const QString& pageName, int timeoutMs = 30000);
  void backHome(int timeoutMs = 30000) { backTo(QStringLiteral("homePage"), timeoutMs); }

  // Runs the script; `finished(ok)` follows its last step or the first that timed out.
  void run();
  QWidget* find(const QString& objectName) const;
  QWidget* findNamed(const QString& objectName, const QString& accessibleName) const;

 signals:
  void finished(bool ok, QString failedStep);

 private:
  void tick();
  void postKey(QWidget* target, int key, const QString& text);
  void postClick(QWidget* target, const QPoint& at);

  QWidget* m_window;
  std::function<void(const QString&)> m_onPhase;
  std::function<void(const QString&)> m_onGaveUp;
  std::vector<Step> m_steps;
  size_t m_next = 0;
  qint64 m_stepStartMs = -1;
  QTimer m_timer;
  QElapsedTimer m_clock;
};
