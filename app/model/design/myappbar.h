#pragma once

#include <QList>
#include <QWidget>

class AppHost;

// The page app bar: the title centred, a leading circled arrow (back, or home when `isBack` is
// false), the actions at the end (a home button when none are given), optional tabs underneath.
// Accent in light mode, the dark surface in dark mode; the bottom corners are rounded by 30.
class MyAppBar : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QList<QWidget*> actions;  // empty: one home button (unless homeButton is false)
    bool homeButton = true;
    QWidget* bottom = nullptr;
    int height = 70;
  };
  MyAppBar(AppHost& host, const QString& title, bool isBack) : MyAppBar(host, title, isBack, Options{}) {}
  MyAppBar(AppHost& host, const QString& title, bool isBack, Options options, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_height;
};
