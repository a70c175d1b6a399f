#pragma once

#include <QObject>

namespace platform {

// The base of every feature controller. The registry calls onInit() right after registering it,
// onReady() on the next turn of the event loop, and onClose() just before releasing it.
class Controller : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual void onInit() {}
  virtual void onReady() {}
  virtual void onClose() {}

  // Asks the screens built from this controller to rebuild.
  void update() { emit updated(); }

 signals:
  void updated();
};

}  // namespace platform
