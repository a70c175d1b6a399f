#pragma once

#include "platform/state/route_table.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

namespace platform {

// A page that fills in its content over the turns after its build says so: incomplete from its
// build, complete once everything it shows is there. Its transition takes its picture no sooner
// than that (pages are complete unless they say otherwise).
void setPageComplete(QWidget* page, bool complete);
bool isPageComplete(const QWidget* page);

// Makes the memory for the pictures of pages `deviceSize` large (in device pixels) ready on a
// worker, so that the first transition draws into memory already written (see PageTransition).
void preparePagePictures(const QSize& deviceSize);

// A page entering its navigator: a picture of the page, taken once (drawn in bands across the
// first turns, so that no turn draws the whole page), fades or slides in over what
// lies behind the pages, while the live page waits out of sight (shown, laid out and able to take
// the focus, but outside the navigator's area, so no frame paints it). When the animation ends,
// or anything moves the stack sooner, the live page takes its place. A frame then costs one
// picture drawn, whatever the page holds.
class PageTransition : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
  Q_PROPERTY(QWidget* page READ page)
  Q_PROPERTY(bool drawsPage READ drawsPage)
 public:
  // `page` is a shown child of `navigator`, laid out at the navigator's size.
  PageTransition(QWidget* page, Transition transition, int durationMs, QWidget* navigator);
  ~PageTransition() override;

  QWidget* page() const { return m_page; }
  // What moves the picture: "opacity" of this widget for a fade, "pos" for a slide.
  QPropertyAnimation* animation() const { return m_animation; }

  qreal opacity() const { return m_opacity; }
  void setOpacity(qreal opacity);
  // Whether a frame now draws any of the page: its picture is taken and shows (not yet when a fade
  // stands at 0 or a slide beyond the right edge).
  bool drawsPage() const;

  // Ends at once: the live page in its place, this widget hidden and deleted later. Once only.
  void finish();

 signals:
  // The live page is in place (not emitted when the page went first).
  void finished(QWidget* page);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void start();
  // Draws the next band of the page's picture; true once the picture is whole.
  bool drawNextBand();

  QPointer<QWidget> m_page;
  QImage m_image;  // the picture, drawn band by band, then shown
  int m_bandTop = 0;
  bool m_pictureDone = false;
  QPropertyAnimation* m_animation = nullptr;
  qreal m_opacity = 1.0;
  bool m_done = false;
  bool m_waitingForPage = false;         // started while the page was incomplete
  bool m_pageCompletedThisTurn = false;  // until the next turn
};

}  // namespace platform
