#pragma once

#include <QImage>
#include <QSize>

namespace platform {

// How a picture is laid into its box.
enum class ImageFit {
  Fill,     // stretched to the box
  Cover,    // scaled without distortion to cover the box, the overflow cut off
  Contain,  // scaled without distortion to fit inside the box, centred
};

// The box a picture is shown in and how it is laid into it.
struct PictureLayout {
  QSize pixels;       // the box in device pixels
  qreal ratio = 1.0;  // device pixels per device-independent pixel
  ImageFit fit = ImageFit::Fill;
  bool oval = false;  // clipped to the oval inscribed in the box; outside it stays transparent

  bool operator==(const PictureLayout&) const = default;
};

// `picture` laid into a transparent canvas of `layout.pixels` (the result carries the layout's
// device pixel ratio), ready to be drawn at the box's top left as it is. A null picture or an empty
// box gives a null image. Safe on any thread: the views run it on workers.
QImage layPicture(const QImage& picture, const PictureLayout& layout);

}  // namespace platform
