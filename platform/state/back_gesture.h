#pragma once

#include <QObject>
#include <QPointer>

namespace platform {

class Router;

// The desktop's back gesture for one router's window: Alt+Left or the mouse's back button. Escape
// closes the dialog on top (when it may be dismissed) and nothing else.
class BackGesture : public QObject {
  Q_OBJECT
 public:
  explicit BackGesture(Router& router);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool inOurWindow(QObject* watched) const;
  Router& m_router;
};

}  // namespace platform
