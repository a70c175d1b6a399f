#pragma once

#include <QWidget>

class QScrollArea;

// The frame of a page: the app bar on top, the body (scrolling when it is taller than the window),
// an optional floating button at the bottom right and an optional bar at the bottom.
class PageScaffold : public QWidget {
  Q_OBJECT
 public:
  struct Parts {
    QWidget* appBar = nullptr;
    QWidget* body = nullptr;
    QWidget* floatingButton = nullptr;
    QWidget* bottomBar = nullptr;
    bool scroll = true;
  };
  explicit PageScaffold(Parts parts, QWidget* parent = nullptr);
  QWidget* body() const { return m_body; }
  QWidget* floatingButton() const { return m_floating; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeFloating();
  QWidget* m_body;
  QWidget* m_floating;
  QWidget* m_bottom;
  QWidget* m_content;
};
