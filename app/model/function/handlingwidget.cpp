#include "model/function/handlingwidget.h"

#include "model/design/waiting.h"
#include "model/theme/apptextstyle.h"

#include <QLabel>
#include <QPixmapCache>

namespace {
// The no-data picture at its shown height, decoded and scaled once (kept in the pixmap cache, which
// goes with the application): nearly every page has a HandlingWidget, and the picture would
// otherwise be read again with each.
QPixmap noDataPicture() {
  static const QString key = QStringLiteral("velmora:noData:300");
  QPixmap picture;
  if (QPixmapCache::find(key, &picture)) return picture;
  const QPixmap whole(QStringLiteral(":/assets/img/No_data.png"));
  if (whole.isNull()) return whole;
  picture = whole.scaledToHeight(300, Qt::SmoothTransformation);
  QPixmapCache::insert(key, picture);
  return picture;
}
}  // namespace

HandlingWidget::HandlingWidget(StatusRequest status, QWidget* child, QWidget* parent)
    : QStackedWidget(parent), m_status(status), m_child(child) {
  setObjectName(QStringLiteral("handlingWidget"));
  m_waiting = new WaitingIndicator;
  auto* picture = new QLabel;
  picture->setObjectName(QStringLiteral("noDataPicture"));
  picture->setAlignment(Qt::AlignCenter);
  const QPixmap noData = noDataPicture();
  if (!noData.isNull()) picture->setPixmap(noData);
  m_noData = picture;
  auto* offline = new QLabel(QStringLiteral("No internet"));
  offline->setObjectName(QStringLiteral("noInternetText"));
  offline->setAlignment(Qt::AlignCenter);
  fontStyle15Bold().applyTo(offline);
  m_noInternet = offline;
  addWidget(m_waiting);
  addWidget(m_noData);
  addWidget(m_noInternet);
  if (child) addWidget(child);
  setStatus(status);
}

void HandlingWidget::setStatus(StatusRequest status) {
  m_status = status;
  switch (status) {
    case StatusRequest::loading:
      setCurrentWidget(m_waiting);
      break;
    case StatusRequest::fail:
      setCurrentWidget(m_noData);
      break;
    case StatusRequest::serverfailure:
    case StatusRequest::non:
      setCurrentWidget(m_noInternet);
      break;
    case StatusRequest::success:
    case StatusRequest::serverException:
    case StatusRequest::offlinefailure:
      if (m_child) setCurrentWidget(m_child);
      break;
  }
}
