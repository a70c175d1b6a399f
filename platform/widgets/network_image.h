#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace platform {

class ImageCache;

// How a picture is laid into its box.
enum class ImageFit {
  Fill,     // stretched to the box
  Cover,    // scaled without distortion to cover the box, the overflow cut off
  Contain,  // scaled without distortion to fit inside the box, centred
};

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
// while a LoadWhenDrawn lives, once it is first drawn. The view may go at any time: the load it
// started finishes on its own (and still fills the cache).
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
  void settle(State state, QImage picture, QString error);
  void placeLoading();

  QUrl m_url;
  NetworkImageOptions m_options;
  State m_state = State::Loading;
  QImage m_picture;
  QString m_error;
  QPointer<QWidget> m_loading;
  QPixmap m_rendered;  // m_picture laid into the current size, redrawn when either changes
  QPointer<ImageCache> m_cache;
  QSize m_decodeSize;
  bool m_started = false;
};

}  // namespace platform
