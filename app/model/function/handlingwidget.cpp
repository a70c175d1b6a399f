#include "model/function/handlingwidget.h"

#include "model/design/shown_picture.h"
#include "model/design/waiting.h"
#include "model/theme/apptextstyle.h"

#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>

#include <cmath>

namespace {
const QString kNoData = QStringLiteral(":/assets/img/No_data.png");

// The picture's own size, read from its header (no pixels decoded), for the room it takes before
// it is first shown.
QSize noDataSize() {
  static const QSize size = QImageReader(kNoData).size();
  return size;
}

// The heights the pages show the no-data picture at.
constexpr int kNoDataHeights[] = {300, 200};

// The no-data picture `height` high at the density `ratio`: decoded and scaled once for each size
// (on a worker while the splash shows, see HandlingWidget::pictures) and kept to the end. Nearly
// every page has a HandlingWidget, few ever show the picture, and those that do are built again and
// again. Pixmaps may not outlive the application object, so the store is never destroyed; it is
// touched on the UI thread only.
QPixmap noDataPicture(int height, qreal ratio) {
  static auto* shown = new QHash<QString, QPixmap>;
  const QString key = QStringLiteral("%1@%2").arg(height).arg(ratio);
  if (const auto found = shown->constFind(key); found != shown->cend()) return *found;
  QPixmap picture = shownPicture(kNoData, qRound(height * ratio));
  if (!picture.isNull()) picture.setDevicePixelRatio(ratio);
  shown->insert(key, picture);
  return picture;
}

// Takes the no-data picture's room while it is not yet shown, so that the stack is as large with
// or without it and nothing moves when a request fails.
class NoDataLabel : public QLabel {
 public:
  NoDataLabel() {
    setObjectName(QStringLiteral("noDataPicture"));
    setAlignment(Qt::AlignCenter);
  }
  void setShownHeight(int height) {
    const QSize natural = noDataSize();
    m_room = natural.isEmpty()
                 ? QSize()
                 : QSize(int(std::lround(double(natural.width()) * height / natural.height())), height);
    updateGeometry();
  }
  QSize sizeHint() const override { return pixmap().isNull() ? m_room : QLabel::sizeHint(); }
  QSize minimumSizeHint() const override { return pixmap().isNull() ? m_room : QLabel::minimumSizeHint(); }

 private:
  QSize m_room;
};
}  // namespace

QList<ShownPicture> HandlingWidget::pictures(qreal devicePixelRatio) {
  QList<ShownPicture> pictures;
  for (const int height : kNoDataHeights) pictures.append({kNoData, int(qRound(height * devicePixelRatio))});
  return pictures;
}

HandlingWidget::HandlingWidget(StatusRequest status, QWidget* child, QWidget* parent)
    : QStackedWidget(parent), m_status(status), m_child(child) {
  setObjectName(QStringLiteral("handlingWidget"));
  m_waiting = new WaitingIndicator;
  m_noData = new NoDataLabel;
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

void HandlingWidget::setChild(QWidget* child) {
  if (m_child || !child) return;
  m_child = child;
  addWidget(child);
  setStatus(m_status);
}

void HandlingWidget::setNoDataHeight(int height) {
  m_noDataHeight = height;
  auto* label = static_cast<NoDataLabel*>(m_noData);
  label->setShownHeight(height);
  // Decoded only when it shows: building a page costs no picture.
  if (label->pixmap().isNull()) return;
  label->clear();
  if (currentWidget() == m_noData) showNoData();
}

void HandlingWidget::showNoData() {
  auto* label = static_cast<QLabel*>(m_noData);
  if (!label->pixmap().isNull()) return;
  // At the screen's density, so that it is as high on every screen and sharp on a dense one.
  const QPixmap shown = noDataPicture(m_noDataHeight, devicePixelRatioF());
  if (!shown.isNull()) label->setPixmap(shown);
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
      showNoData();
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
