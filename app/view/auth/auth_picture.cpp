#include "view/auth/auth_picture.h"

#include "model/design/shown_picture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

namespace {
// The picture at its height, or smaller to fit a narrow window (a wide logo on a phone-sized
// window), never wider than the page. The picture at its height comes from the shelf of shown
// pictures: decoded there once (on a worker when the page that leads here prepared it).
class FittedPicture : public QLabel {
 public:
  FittedPicture(const ShownPicture& shown, int height)
      : m_source(shownPicture(shown.source, shown.height)), m_height(height) {
    setAlignment(Qt::AlignCenter);
    setMinimumHeight(height);
    fit(QWIDGETSIZE_MAX);
  }
  QSize sizeHint() const override {
    if (m_source.isNull()) return {0, m_height};
    return {qRound(m_source.width() * qreal(m_height) / m_source.height()), m_height};
  }
  QSize minimumSizeHint() const override { return {0, m_height}; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLabel::resizeEvent(event);
    fit(event->size().width());
  }

 private:
  void fit(int width) {
    if (m_source.isNull()) return;
    const qreal ratio = qGuiApp->devicePixelRatio();
    const int fullWidth = sizeHint().width();
    const int shownHeight = fullWidth > width ? qMax(1, m_height * width / fullWidth) : m_height;
    if (shownHeight == m_shownHeight) return;
    m_shownHeight = shownHeight;
    const int pixels = qRound(shownHeight * ratio);
    QPixmap picture =
        pixels == m_source.height() ? m_source : m_source.scaledToHeight(pixels, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    setPixmap(picture);
  }

  QPixmap m_source;
  int m_height;
  int m_shownHeight = -1;
};
}  // namespace

QLabel* authPicture(const QString& resource, int height, const QString& objectName) {
  auto* label = new FittedPicture(authPictureShown(resource, height), height);
  label->setObjectName(objectName);
  return label;
}

ShownPicture authPictureShown(const QString& resource, int height) {
  return {resource, int(qRound(height * qGuiApp->devicePixelRatio()))};
}
