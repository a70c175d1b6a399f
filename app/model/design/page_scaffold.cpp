#include "model/design/page_scaffold.h"

#include "platform/state/navigator.h"
#include "platform/state/snackbar_host.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kFloatingMargin = 16;  // from the page's right and bottom edges
constexpr int kFloatingGap = 8;      // above the button, to the body or a snackbar
}  // namespace

PageScaffold::PageScaffold(Parts parts, QWidget* parent)
    : QWidget(parent), m_body(parts.body), m_floating(parts.floatingButton), m_bottom(parts.bottomBar) {
  setObjectName(QStringLiteral("pageScaffold"));
  setAutoFillBackground(true);
  // Built from the top down: a widget that is moved under another parent once it has been
  // polished is polished again with all its children (the application's style sheet is matched
  // anew), so the scroll area joins the page before the body joins the scroll area, and the body
  // is polished once, when the page is shown.
  auto* column = new QVBoxLayout(this);
  m_column = column;
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (parts.appBar) column->addWidget(parts.appBar);
  QScrollArea* scroll = nullptr;
  if (m_body) {
    if (parts.scroll) {
      scroll = new QScrollArea(this);
      scroll->setObjectName(QStringLiteral("pageScroll"));
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setFocusPolicy(Qt::NoFocus);  // Tab goes to the page's controls, which it scrolls into view
      scroll->setWidgetResizable(true);
      m_content = scroll;
    } else {
      m_content = m_body;
    }
    column->addWidget(m_content, 1);
  } else {
    m_content = nullptr;
    column->addStretch(1);
  }
  if (m_floating) addFloatingStrip();
  if (m_bottom) column->addWidget(m_bottom);
  if (scroll) scroll->setWidget(m_body);
}

void PageScaffold::addFloatingStrip() {
  // The button's strip: the body ends above the button, whatever it holds at its bottom.
  m_floating->setParent(this);
  const int strip =
      m_floating->sizeHint().expandedTo(m_floating->minimumSize()).height() + kFloatingMargin + kFloatingGap;
  // Above the bottom bar, which is the column's last item when there is one.
  m_column->insertSpacing(m_bottom && m_column->indexOf(m_bottom) >= 0 ? m_column->indexOf(m_bottom) : -1,
                          strip);
  m_floating->raise();
}

void PageScaffold::setFloatingButton(QWidget* button) {
  if (m_floating || !button) return;
  m_floating = button;
  // Shown like a child added to a page on show, unless it was hidden on purpose.
  const bool hiddenOnPurpose =
      button->testAttribute(Qt::WA_WState_ExplicitShowHide) && button->testAttribute(Qt::WA_WState_Hidden);
  addFloatingStrip();
  if (!isVisible()) return;
  if (!hiddenOnPurpose) button->show();
  watchSnackbars();
  placeFloating();
}

void PageScaffold::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeFloating();
}

void PageScaffold::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  watchSnackbars();
  placeFloating();
}

// The snackbars of the navigators the page is shown in: the button makes way for them.
void PageScaffold::watchSnackbars() {
  if (!m_floating) return;
  for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
    auto* navigator = qobject_cast<platform::Navigator*>(widget);
    if (!navigator || m_snackbars.contains(navigator->snackbars())) continue;
    m_snackbars.append(navigator->snackbars());
    connect(navigator->snackbars(), &platform::SnackbarHost::changed, this, &PageScaffold::placeFloating);
  }
}

bool PageScaffold::eventFilter(QObject* watched, QEvent* event) {
  // The snackbar is laid out after the page when the window is resized.
  if (watched == m_watchedSnackbar && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
    placeFloating();
  return QWidget::eventFilter(watched, event);
}

void PageScaffold::placeFloating() {
  if (!m_floating) return;
  const QSize size = m_floating->sizeHint().expandedTo(m_floating->minimumSize());
  int bottom = height() - (m_bottom ? m_bottom->height() : 0) - kFloatingMargin;
  const int left = width() - size.width() - kFloatingMargin;
  QWidget* shown = nullptr;
  for (const QPointer<platform::SnackbarHost>& host : std::as_const(m_snackbars)) {
    QWidget* snackbar = host ? host->currentWidget() : nullptr;
    if (!snackbar || !snackbar->isVisible()) continue;
    shown = snackbar;
    const QRect area(mapFromGlobal(snackbar->mapToGlobal(QPoint(0, 0))), snackbar->size());
    const QRect button(left, bottom - size.height(), size.width(), size.height());
    if (area.intersects(button)) bottom = area.top() - kFloatingGap;
  }
  if (shown != m_watchedSnackbar) {
    if (m_watchedSnackbar) m_watchedSnackbar->removeEventFilter(this);
    m_watchedSnackbar = shown;
    if (shown) shown->installEventFilter(this);
  }
  m_floating->setGeometry(left, bottom - size.height(), size.width(), size.height());
  m_floating->raise();
}
