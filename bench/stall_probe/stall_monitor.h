#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <vector>

// The application object of the stall probe: times every event it delivers and every busy stretch
// of the event loop (from the first event after the loop last waited to the moment it waits
// again), and keeps each stretch over the frame budget with what ran inside it: the longest events
// at the top level (receiver, event type) and the named steps of the program ("velmora.steps").
class StallMonitor : public QApplication {
  Q_OBJECT
 public:
  struct TopEvent {
    QString what;  // "Class(objectName) EventType"
    double ms = 0;
  };
  struct Stall {
    double atSeconds = 0;  // since the monitor started
    double wallMs = 0;
    double cpuMs = 0;              // the UI thread's own processor time in that stretch
    QString phase;                 // the script's step under way
    std::vector<TopEvent> events;  // the longest first
    QStringList steps;             // named steps that ended inside it, "name ms"
  };

  StallMonitor(int& argc, char** argv, double budgetMs);
  ~StallMonitor() override;

  // Starts watching the loop (the dispatcher exists once the application does).
  void start();
  void setPhase(const QString& phase) { m_phase = phase; }
  // Called with every busy stretch as it ends, whatever it took (a benchmark's own account of the
  // turns of a move); none by default.
  void setTurnWatcher(std::function<void(const Stall&)> watcher) { m_turnWatcher = std::move(watcher); }

  bool notify(QObject* receiver, QEvent* event) override;

  const std::vector<Stall>& stalls() const { return m_stalls; }
  // The turns within the budget of wall time but over half of it in processor time: a frame left
  // no room to draw, with what ran in them.
  const std::vector<Stall>& busyTurns() const { return m_busyTurns; }
  qint64 iterations() const { return m_iterations; }
  double longestMs() const { return m_longestMs; }
  // Prints every stall and a summary line, tagged with the session and the platform.
  void report(const QString& session, const QString& platform) const;

  // A screen of the session, from opening it to being back home: its own count of the turns over
  // the budget (by wall time and by processor time) and over half the budget of processor time,
  // its longest, and the memory when it ends,
  // printed then as one line tagged with `session` and `platform` (so that a session cut short
  // keeps the screens it went through). `visit` numbers the visits of a screen that the session
  // opens again and again (0: once).
  void beginScreen(const QString& session, const QString& platform, const QString& name, int visit = 0);
  void endScreen();
  // The screen under way was not gone through to its end (a step that gave up, named).
  void markIncomplete(const QString& why);

 private:
  void beginBusy();
  void endBusy();
  void noteStep(const QString& text);
  static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

  double m_budgetMs;
  QElapsedTimer m_clock;
  int m_depth = 0;
  bool m_busy = false;
  qint64 m_busyStartNs = 0;
  qint64 m_busyStartCpuNs = 0;
  std::vector<TopEvent> m_current;  // the longest top-level events of the stretch under way
  QStringList m_currentSteps;
  QString m_phase;
  std::vector<Stall> m_stalls;
  std::vector<Stall> m_busyTurns;
  qint64 m_iterations = 0;
  qint64 m_overHalfCpu = 0;
  bool m_probesOwnTurn = false;  // the turn under way read the memory for the screen's line  // turns over
                                 // half the budget of processor time, whatever their wall time
  double m_longestMs = 0;
  QtMessageHandler m_previousHandler = nullptr;
  struct Screen {
    QString session;
    QString platform;
    QString name;
    int visit = 0;
    qint64 iterations = 0;
    int over = 0;
    int overCpu = 0;
    int overHalfCpu = 0;
    double longestMs = 0;
    QStringList incomplete;
  };
  Screen m_screen;
  bool m_inScreen = false;
  std::function<void(const Stall&)> m_turnWatcher;
};
