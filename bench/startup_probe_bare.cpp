// A bare Qt window of the same size, ending at its first frame: the baseline of the start-up figure.
#include <QApplication>
#include <QMainWindow>
#include <QPaintEvent>

#include <cstdio>

namespace {
class Content : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (m_done) return;
    m_done = true;
    std::printf("frame\n");
    std::fflush(stdout);
    QCoreApplication::exit(0);
  }
  bool m_done = false;
};
}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setCentralWidget(new Content);
  window.resize(1100, 760);
  window.show();
  return application.exec();
}
