#include "session_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

namespace {
// The editor of a field: the widget itself when it edits text, else its first line editor.
QWidget* editorOf(QWidget* widget) {
  if (!widget || qobject_cast<QLineEdit*>(widget)) return widget;
  auto* editor = widget->findChild<QLineEdit*>();
  return editor ? editor : widget;
}

QAbstractButton* buttonOf(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button;
  return widget ? widget->findChild<QAbstractButton*>() : nullptr;
}
}  // namespace

SessionDriver::SessionDriver(QWidget* window, std::function<void(const QString&)> onPhase)
    : m_window(window), m_onPhase(std::move(onPhase)) {
  m_timer.setObjectName(QStringLiteral("stallProbeDriver"));
  m_timer.setInterval(20);
  connect(&m_timer, &QTimer::timeout, this, &SessionDriver::tick);
}

QWidget* SessionDriver::find(const QString& objectName) const {
  const QList<QWidget*> all = m_window->findChildren<QWidget*>(objectName);
  for (QWidget* widget : all)
    if (widget->isVisible()) return widget;
  return nullptr;
}

void SessionDriver::waitFor(const QString& objectName, int timeoutMs) {
  m_steps.push_back(
      {QStringLiteral("wait for ") + objectName, [this, objectName] { return find(objectName); }, timeoutMs});
}

void SessionDriver::waitUntil(const QString& name, Check check, int timeoutMs) {
  m_steps.push_back({name, std::move(check), timeoutMs});
}

void SessionDriver::pause(int ms) {
  auto until = std::make_shared<qint64>(-1);
  m_steps.push_back({QStringLiteral("pause %1 ms").arg(ms), [this, until, ms] {
                       if (*until < 0) *until = m_clock.elapsed() + ms;
                       return m_clock.elapsed() >= *until;
                     }});
}

void SessionDriver::press(const QString& objectName) {
  m_steps.push_back({QStringLiteral("press ") + objectName, [this, objectName] {
                       QAbstractButton* button = buttonOf(find(objectName));
                       if (!button || !button->isEnabled()) return false;
                       // Queued: the press's work is an event of its own, as a click's is.
                       QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                       return true;
                     }});
}

void SessionDriver::postKey(QWidget* target, int key, const QString& text) {
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
  QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

void SessionDriver::type(const QString& objectName, const QString& text, int perKeyMs) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    m_steps.push_back({QStringLiteral("type into ") + objectName, [this, objectName, c] {
                         QWidget* editor = editorOf(find(objectName));
                         if (!editor) return false;
                         if (!editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
                         const int key = c.isLetterOrNumber() && c.unicode() < 128
                                             ? int(c.toUpper().unicode())
                                             : int(Qt::Key_unknown);
                         postKey(editor, c == QLatin1Char(' ') ? int(Qt::Key_Space) : key, QString(c));
                         return true;
                       }});
    pause(perKeyMs);
  }
}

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

void SessionDriver::shot(const QString& name) {
  m_steps.push_back({QStringLiteral("shot ") + name, [this, name] {
                       const QString folder = qEnvironmentVariable("STALL_PROBE_SHOTS");
                       if (!folder.isEmpty())
                         m_window->grab().save(folder + QLatin1Char('/') + name + ".png");
                       return true;
                     }});
}

void SessionDriver::run() {
  m_clock.start();
  m_timer.start();
}

void SessionDriver::tick() {
  while (m_next < m_steps.size()) {
    Step& step = m_steps[m_next];
    if (m_stepStartMs < 0) {
      m_stepStartMs = m_clock.elapsed();
      if (m_onPhase) m_onPhase(step.name);
    }
    if (!step.done()) {
      if (m_clock.elapsed() - m_stepStartMs > step.timeoutMs) {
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
  m_timer.stop();
  emit finished(true, QString());
}
