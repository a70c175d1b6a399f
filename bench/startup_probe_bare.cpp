// A bare Qt window of the same size, ending once its content has painted its first frame: the
// baseline of the start-up figures.
#include "support/first_paint_watch.h"

#include <QApplication>
#include <QMainWindow>
#include <QPainter>

namespace {
class Content : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), palette().window()); }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  FirstPaintWatch watch(QStringLiteral("content"));
  QMainWindow window;
  auto* content = new Content;
  content->setObjectName(QStringLiteral("content"));
  window.setCentralWidget(content);
  window.resize(1100, 760);
  window.show();
  return application.exec();
}
