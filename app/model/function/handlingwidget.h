#pragma once

#include "model/class/statusrequest.h"

#include "platform/widgets/focus_place.h"

#include <QList>
#include <QPointer>
#include <QStackedWidget>

struct ShownPicture;

// Shows what a screen's request state calls for: the waiting spinner while loading, the no-data
// picture when it failed, "No internet" when the backend was not reached (or nothing was asked
// yet), and the content in every other state. The focus in the content waits while the content is
// away (a reload) and goes back to the same control when it shows again.
class HandlingWidget : public QStackedWidget {
  Q_OBJECT
 public:
  HandlingWidget(StatusRequest status, QWidget* child, QWidget* parent = nullptr);
  // The content of one built without, once it is made: made with this widget as its parent, it
  // joins the page without being moved under it. Once only.
  void setChild(QWidget* child);
  void setStatus(StatusRequest status);
  StatusRequest status() const { return m_status; }
  QWidget* child() const { return m_child; }
  // The no-data picture's height on the screen; 300 unless a screen asks for another.
  void setNoDataHeight(int height);
  // The no-data picture at the heights the pages show it, for decoding ahead of them.
  static QList<ShownPicture> pictures(qreal devicePixelRatio);

 private:
  void showNoData();

  StatusRequest m_status;
  QPointer<QWidget> m_child;
  QWidget* m_waiting;
  QWidget* m_noData;
  QWidget* m_noInternet;
  platform::FocusKeeper m_focus;
  int m_noDataHeight = 300;
};
