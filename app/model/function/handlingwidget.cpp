#include "model/function/handlingwidget.h"

#include "model/design/waiting.h"
#include "model/theme/apptextstyle.h"

#include <QLabel>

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
  const QPixmap noData(QStringLiteral(":/assets/img/No_data.png"));
  if (noData.isNull()) return;
  // Decoded at the screen's density, so that it is as high on every screen and sharp on a dense one.
  const qreal ratio = devicePixelRatioF();
  QPixmap shown = noData.scaledToHeight(qRound(height * ratio), Qt::SmoothTransformation);
  shown.setDevicePixelRatio(ratio);
  static_cast<QLabel*>(m_noData)->setPixmap(shown);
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
