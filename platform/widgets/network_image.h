#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include "platform/images/picture_layout.h"

namespace platform {

class ImageCache;

struct NetworkImageOptions {
  // The box in device-independent pixels. A side of 0 or less is not fixed: it follows the
  // picture's aspect ratio (or the picture's own size when both are free).
  QSize size;
  ImageFit fit = ImageFit::Fill;
  // Clipped to the oval inscribed in the box (a circle in a square); outside it nothing is painted.
  bool oval = false;
  // Shown when the picture cannot be had, laid out by `fallbackFit` and clipped like the picture.
  QImage fallback;
  ImageFit fallbackFit = ImageFit::Fill;
};

// A picture from the network through the disk cache. While it loads the caller's loading widget is
// shown in the middle of the box; then the picture, or the fallback when it cannot be loaded. A
// picture in memory shows at once; any other is fetched as the view is made, or, when it is made
// while a LoadWhenDrawn lives, once it is first drawn (in a later turn, one load a turn). The view may go at
// any time: the load it started finishes on its own (and still fills the cache).
//
// Painting only draws: the picture is laid into the box (scaled, cut, clipped to the oval) on a
// worker, at the box's size in device pixels, and kept in the cache by address and layout, so a
// view built again for a picture already shown paints it on its first paint. While the picture is
// laid out for a new size (the window was resized) the last size's is drawn stretched over the box.
// The fallback is laid out once per size and shape for the whole program.
// While one lives (on the UI thread), the network images made wait until they are first drawn before
// they fetch their pictures: a list's cards are built for the rows around what it shows, and many
// are never seen.
class LoadWhenDrawn {
 public:
  LoadWhenDrawn();
  ~LoadWhenDrawn();
  LoadWhenDrawn(const LoadWhenDrawn&) = delete;
  LoadWhenDrawn& operator=(const LoadWhenDrawn&) = delete;
};

class NetworkImage : public QWidget {
  Q_OBJECT
 public:
  enum class State { Loading, Ready, Failed };
  Q_ENUM(State)

  // Takes `loading` over (it may be null).
  NetworkImage(ImageCache& cache, QUrl url, NetworkImageOptions options, QWidget* loading = nullptr,
               QWidget* parent = nullptr);
  ~NetworkImage() override;

  const QUrl& url() const { return m_url; }
  State state() const { return m_state; }
  const NetworkImageOptions& options() const { return m_options; }
  // The loaded picture, the fallback after a failure, null while loading.
  const QImage& picture() const { return m_picture; }
  // The loading widget while loading, else null.
  QWidget* loadingWidget() const { return m_loading; }
  // Why the picture could not be had, after a failure.
  const QString& errorText() const { return m_error; }

  QSize sizeHint() const override;
  // Starts the load now, drawn or not (once; nothing when the picture is had already).
  void startLoad();

 signals:
  void stateChanged(platform::NetworkImage::State state);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  static QCoro::Task<> run(QPointer<NetworkImage> self, QPointer<ImageCache> cache, QUrl url,
                           QSize decodeSize);
  static QCoro::Task<> layOut(QPointer<NetworkImage> self, QPointer<ImageCache> cache, QUrl url,
                              QImage picture, PictureLayout layout);
  void settle(State state, QImage picture, QString error, QImage rendered = {});
  void placeLoading();
  // The layout of the box as it is now; an empty box while the view has no size of its own.
  PictureLayout currentLayout() const;
  // Makes m_rendered the picture laid out for `layout` when that is ready (from the cache, or the
  // fallback's store), else, with `start`, starts laying it out on a worker; true when m_rendered
  // fits `layout` now.
  bool takeRendered(const PictureLayout& layout, bool start);

  QUrl m_url;
  NetworkImageOptions m_options;
  State m_state = State::Loading;
  QImage m_picture;
  QString m_error;
  QPointer<QWidget> m_loading;
  QImage m_rendered;          // m_picture as laid out for the box, the last size's while a new one is made
  PictureLayout m_rendering;  // the layout being made on a worker, empty when none
  QPointer<ImageCache> m_cache;
  QSize m_decodeSize;
  bool m_started = false;
  bool m_loadAsked = false;  // drawn while loading: the load starts in a turn of its own
};

}  // namespace platform
