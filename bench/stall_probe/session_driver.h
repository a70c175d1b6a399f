#pragma once

#include <QElapsedTimer>
#include <QObject>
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
  };

  explicit SessionDriver(QWidget* window, std::function<void(const QString&)> onPhase);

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

  // Runs the script; `finished(ok)` follows its last step or the first that timed out.
  void run();
  QWidget* find(const QString& objectName) const;

 signals:
  void finished(bool ok, QString failedStep);

 private:
  void tick();
  void postKey(QWidget* target, int key, const QString& text);

  QWidget* m_window;
  std::function<void(const QString&)> m_onPhase;
  std::vector<Step> m_steps;
  size_t m_next = 0;
  qint64 m_stepStartMs = -1;
  QTimer m_timer;
  QElapsedTimer m_clock;
};
