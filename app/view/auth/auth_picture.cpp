#include "view/auth/auth_picture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

namespace {
// The picture at its height, or smaller to fit a narrow window (a wide logo on a phone-sized
// window), never wider than the page.
class FittedPicture : public QLabel {
 public:
  FittedPicture(const QString& resource, int height) : m_source(resource), m_height(height) {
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
    QPixmap picture = m_source.scaledToHeight(qRound(shownHeight * ratio), Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    setPixmap(picture);
  }

  QPixmap m_source;
  int m_height;
  int m_shownHeight = -1;
};
}  // namespace

QLabel* authPicture(const QString& resource, int height, const QString& objectName) {
  auto* label = new FittedPicture(resource, height);
  label->setObjectName(objectName);
  return label;
}
