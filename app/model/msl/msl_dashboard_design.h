#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// A tile of the MSL hub: a 150 by 150 card with its icon (50) above its caption in bold. It has no
// hover or press highlight; a tap (or Space, Enter with the focus on it) runs `onTap`.
class MSLDesign : public QWidget {
  Q_OBJECT
 public:
  MSLDesign(char16_t icon, QString caption, QString route, std::function<void()> onTap,
            QWidget* parent = nullptr);

  const QString& caption() const { return m_caption; }
  const QString& route() const { return m_route; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  char16_t m_icon;
  QString m_caption;
  QString m_route;
  std::function<void()> m_onTap;
};
