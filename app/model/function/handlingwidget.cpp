#include "model/function/handlingwidget.h"

#include "model/design/waiting.h"
#include "model/theme/apptextstyle.h"

#include <QLabel>
#include <QPixmapCache>

namespace {
// The no-data picture `height` high at the density `ratio`, decoded and scaled once for each (kept
// in the pixmap cache, which goes with the application): nearly every page has a HandlingWidget,
// and the picture would otherwise be read again with each.
QPixmap noDataPicture(int height, qreal ratio) {
  const QString key = QStringLiteral("velmora:noData:%1@%2").arg(height).arg(ratio);
  QPixmap picture;
  if (QPixmapCache::find(key, &picture)) return picture;
  const QPixmap whole(QStringLiteral(":/assets/img/No_data.png"));
  if (whole.isNull()) return whole;
  picture = whole.scaledToHeight(qRound(height * ratio), Qt::SmoothTransformation);
  picture.setDevicePixelRatio(ratio);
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
  m_noData = picture;
  setNoDataHeight(300);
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

void HandlingWidget::setNoDataHeight(int height) {
  // Decoded at the screen's density, so that it is as high on every screen and sharp on a dense one.
  const QPixmap shown = noDataPicture(height, devicePixelRatioF());
  if (!shown.isNull()) static_cast<QLabel*>(m_noData)->setPixmap(shown);
}

void HandlingWidget::setStatus(StatusRequest status) {
  m_status = status;
  const bool shown = status == StatusRequest::success || status == StatusRequest::serverException ||
                     status == StatusRequest::offlinefailure;
  if (!shown && m_child && currentWidget() == m_child) m_focus.leave(m_child);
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
  if (m_focus.isWaiting() && currentWidget() == m_child) {
    // Once the content has what this turn gives it (a list its rows, a section its choice).
    QMetaObject::invokeMethod(
        this, [this] { m_focus.comeBack(m_child); }, Qt::QueuedConnection);
  }
}
