#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cstdio>

// Ends a start-up probe at the first frame that shows the widget named `objectName`: prints "frame"
// and exits once that frame is over (painted and flushed). The widget shows when it, or a widget
// inside it, is painted where it is seen (not into a picture of it), or when the picture of it that
// a page transition animates is drawn. Both start-up probes end this way, so that both sides of the
// figure are measured alike.
class FirstPaintWatch : public QObject {
 public:
  explicit FirstPaintWatch(QString objectName) : m_name(std::move(objectName)) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (m_seen || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    const auto* widget = static_cast<QWidget*>(watched);
    if (shows(widget)) {
      m_seen = true;
      // After the paint event, the same frame goes on to the widgets above and the flush.
      QTimer::singleShot(0, [] {
        std::printf("frame\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
      });
    }
    return false;
  }

 private:
  bool named(const QWidget* widget) const {
    for (; widget; widget = widget->parentWidget())
      if (widget->objectName() == m_name) return true;
    return false;
  }

  bool shows(const QWidget* widget) const {
    if (widget->objectName() == QLatin1String("pageTransition"))
      return widget->property("drawsPage").toBool() && named(widget->property("page").value<QWidget*>());
    return named(widget) && !widget->visibleRegion().isEmpty();
  }

  QString m_name;
  bool m_seen = false;
};
