#include "platform/state/snackbar_host.h"

#include <QColor>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

SnackbarHost::SnackbarHost(QWidget* host) : QObject(host), m_host(host) {
  m_timer.setSingleShot(true);
  connect(&m_timer, &QTimer::timeout, this, &SnackbarHost::closeCurrent);
}

void SnackbarHost::show(SnackbarRequest request) {
  m_waiting.append(std::move(request));
  if (!m_current) showNext();
  emit changed();
}

bool SnackbarHost::closeCurrent() {
  if (!m_current) return false;
  m_timer.stop();
  if (m_widget) {
    m_widget->hide();
    m_widget->deleteLater();
  }
  m_widget = nullptr;
  m_current.reset();
  showNext();
  emit changed();
  return true;
}

void SnackbarHost::closeAll() {
  const bool any = m_current || !m_waiting.isEmpty();
  m_waiting.clear();
  if (m_current) {
    m_timer.stop();
    if (m_widget) {
      m_widget->hide();
      m_widget->deleteLater();
    }
    m_widget = nullptr;
    m_current.reset();
  }
  if (any) emit changed();
}

void SnackbarHost::showNext() {
  if (m_current || m_waiting.isEmpty()) return;
  m_current = m_waiting.takeFirst();
  m_widget = m_current->build ? m_current->build(*this) : buildPlain(*m_current);
  m_widget->setParent(m_host);
  m_widget->setObjectName(QStringLiteral("snackbar"));
  relayout();
  m_widget->show();
  m_widget->raise();
  m_timer.start(m_current->durationMs);
}

void SnackbarHost::relayout() {
  if (!m_widget || !m_current) return;
  const int margin = m_current->margin;
  const int width = qMax(0, m_host->width() - 2 * margin);
  const int height =
      m_widget->heightForWidth(width) > 0 ? m_widget->heightForWidth(width) : m_widget->sizeHint().height();
  const int y = m_current->position == Qt::BottomEdge ? m_host->height() - margin - height : margin;
  m_widget->setGeometry(margin, y, width, height);
  m_widget->raise();
}

QWidget* SnackbarHost::buildPlain(const SnackbarRequest& request) {
  auto* box = new QWidget;
  box->setAttribute(Qt::WA_StyledBackground);
  // Grey at 85 % over the host's own colour, painted opaque: what lies under it never shows through.
  const QColor under = m_host->palette().color(QPalette::Window);
  const auto mix = [](int grey, int below) { return qRound(grey * 0.85 + below * 0.15); };
  const QColor grey(mix(128, under.red()), mix(128, under.green()), mix(128, under.blue()));
  box->setStyleSheet(QStringLiteral("background: %1; border-radius: 15px; color: white;").arg(grey.name()));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(16, 12, 16, 12);
  auto* title = new QLabel(request.title);
  title->setObjectName(QStringLiteral("snackbarTitle"));
  title->setTextFormat(Qt::PlainText);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto* message = new QLabel(request.message);
  message->setObjectName(QStringLiteral("snackbarMessage"));
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);
  layout->addWidget(title);
  layout->addWidget(message);
  return box;
}

}  // namespace platform
