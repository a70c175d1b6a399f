#pragma once

#include <QFrame>

#include <functional>

// A card of the themes: white or the dark surface, elevation 3. Tappable when given an action.
class Card : public QFrame {
  Q_OBJECT
 public:
  explicit Card(QWidget* parent = nullptr);
  void setOnTap(std::function<void()> onTap);

 signals:
  void tapped();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<void()> m_onTap;
};
