/*
 * Shows queued snackbar requests one at a time over the host widget. show stamps each request with
 * the page on top and queues it; showNext takes the first, builds and places its widget and starts
 * the timer, whose timeout leads through closeCurrent back to showNext. setPage drops the requests
 * of other pages, except during a handover, when endHandover assigns what is left to the page then
 * on top.
 */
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
  request.page = m_page;
  m_waiting.append(std::move(request));
  if (!m_current) showNext();
  emit changed();
}

bool SnackbarHost::closeCurrent() {
  if (!m_current) return false;
  m_timer.stop();
  if (m_widget) {
    // Hidden at once, as deleteLater waits for the event loop.
    m_widget->hide();
    m_widget->deleteLater();
  }
  m_widget = nullptr;
  // Reset before showNext, which does nothing while a request is current.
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

void SnackbarHost::beginHandover() { ++m_handovers; }

void SnackbarHost::endHandover() {
  // Handovers may nest: only the end that brings the count to 0 passes the requests on, and an
  // unmatched end is ignored.
  if (m_handovers == 0 || --m_handovers > 0) return;
  if (m_current) m_current->page = m_page;
  for (SnackbarRequest& request : m_waiting) request.page = m_page;
}

void SnackbarHost::setPage(QWidget* page) {
  if (m_page == page) return;
  m_page = page;
  if (m_handovers > 0) return;
  const auto ofAnotherPage = [page](const SnackbarRequest& request) { return request.page != page; };
  const qsizetype waiting = m_waiting.size();
  // The queue is filtered before the current one closes, since closing shows the next in line at
  // once.
  m_waiting.removeIf(ofAnotherPage);
  if (m_current && ofAnotherPage(*m_current)) {
    closeCurrent();  // tells, and shows the next of this page's, if any
  } else if (m_waiting.size() != waiting) {
    emit changed();
  }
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
  // Falls back to the size hint when the widget's height does not depend on its width.
  const int height =
      m_widget->heightForWidth(width) > 0 ? m_widget->heightForWidth(width) : m_widget->sizeHint().height();
  // With a host 600 high, margin 10 and height 60, a bottom snackbar starts at 530, a top one at
  // 10.
  const int y = m_current->position == Qt::BottomEdge ? m_host->height() - margin - height : margin;
  m_widget->setGeometry(margin, y, width, height);
  m_widget->raise();
}

QWidget* SnackbarHost::buildPlain(const SnackbarRequest& request) {
  auto* box = new QWidget;
  box->setAttribute(Qt::WA_StyledBackground);
  // Opaque: the text must read over whatever the page shows beneath.
  box->setStyleSheet(QStringLiteral("background: #616161; border-radius: 15px; color: white;"));
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(16, 12, 16, 12);
  auto* title = new QLabel(request.title);
  title->setObjectName(QStringLiteral("snackbarTitle"));
  // Markup in the text is shown as written, not interpreted.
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
