#include "view/auth/auth_picture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>

QLabel* authPicture(const QString& resource, int height, const QString& objectName) {
  auto* label = new QLabel;
  label->setObjectName(objectName);
  label->setAlignment(Qt::AlignCenter);
  const qreal ratio = qGuiApp->devicePixelRatio();
  QPixmap picture(resource);
  if (!picture.isNull()) {
    picture = picture.scaledToHeight(qRound(height * ratio), Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    label->setPixmap(picture);
  }
  label->setMinimumHeight(height);
  return label;
}
