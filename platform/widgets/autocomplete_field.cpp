#include "platform/widgets/autocomplete_field.h"

#include "platform/tasks/spawn.h"
#include "platform/tasks/step_trace.h"
#include "platform/widgets/overlay_barrier.h"
#include "platform/widgets/widget_care.h"

#include "platform/state/text_controller.h"
#include "platform/widgets/item_list.h"
#include "platform/widgets/spinner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcAutocomplete, "velmora.platform.autocomplete")

namespace platform {

namespace {
constexpr int kPanelGap = 4;      // between the field and its panel
constexpr int kWindowEdge = 8;    // the panel keeps this far from the window's edges
constexpr int kPanelInset = 6;    // the panel's content keeps clear of the rounded corners
constexpr int kPanelRadius = 10;  // the field's own outline has this radius in the application's theme
constexpr int kSideGap = 6;       // between a prefix or suffix and the text

QLabel* plainLabel(const QString& text, Qt::Alignment alignment) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

template <class Call>
void guarded(const char* what, Call call) {
  platform::guarded(lcAutocomplete(), what, call);
}

// The panel's surface: the field's colours, rounded corners and a thin outline.
class AutocompletePanel : public QWidget {
 public:
  explicit AutocompletePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("autocompletePanel"));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal radius = qMin<qreal>(kPanelRadius, qMin(width(), height()) / 2.0);
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(path, palette().color(QPalette::Window));
    QColor outline = palette().color(QPalette::WindowText);
    outline.setAlpha(40);
    painter.strokePath(path, QPen(outline, 1));
  }
  // Clicks on the surface between the rows stay in the panel.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
};

// A plain list's answer as the rows the field shows; the list is not copied.
QCoro::Task<SharedRows> listedRows(AutocompleteField::Source source, QString query) {
  QCoro::Task<QVariantList> loading = source(std::move(query));
  QVariantList items = co_await std::move(loading);
  co_return rowsOf(std::move(items));
}
}  // namespace

// The line edit with room for a prefix and a suffix inside its outline, so that they share the
// application's look of a text field.
class AutocompleteEditor : public QLineEdit {
 public:
  explicit AutocompleteEditor(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("autocompleteEditor"));
  }

  QWidget* prefix() const { return m_prefix; }
  QWidget* suffix() const { return m_suffix; }
  void setPrefix(QWidget* widget) { replace(m_prefix, widget); }
  void setSuffix(QWidget* widget) { replace(m_suffix, widget); }
  QSize sizeHint() const override { return grown(QLineEdit::sizeHint()); }
  QSize minimumSizeHint() const override { return grown(QLineEdit::minimumSizeHint()); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QLineEdit::resizeEvent(event);
    layoutSides();
  }
  void changeEvent(QEvent* event) override {
    QLineEdit::changeEvent(event);
    switch (event->type()) {
      case QEvent::StyleChange:
      case QEvent::FontChange:
      case QEvent::LayoutDirectionChange:
        layoutSides();
        break;
      default:
        break;
    }
  }
  // A prefix or suffix whose size hint changed asks its parent, which has no layout, here.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) {
      layoutSides();
      updateGeometry();
    }
    return QLineEdit::event(event);
  }

 private:
  void replace(QPointer<QWidget>& slot, QWidget* widget) {
    if (slot == widget) return;
    // The old one may be the button whose click is replacing it.
    retire(slot);
    slot = widget;
    if (widget) {
      widget->setParent(this);
      widget->show();
    }
    layoutSides();
    updateGeometry();
  }

  QSize grown(QSize size) const {
    int tallest = 0;
    for (QWidget* side : {m_prefix.data(), m_suffix.data()})
      if (side) tallest = qMax(tallest, side->sizeHint().height());
    // The frame and padding around the text, as the line edit measures them, around the tallest.
    const int around = size.height() - fontMetrics().height();
    size.setHeight(qMax(size.height(), tallest + around));
    return size;
  }

  void layoutSides() {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    int left = 0;
    int right = 0;
    const auto place = [&](QWidget* side, bool leading) {
      if (!side) return;
      const QSize size = side->sizeHint().boundedTo(area.size()).expandedTo(QSize(0, 0));
      const bool atLeft = leading != rightToLeft;
      const int x = atLeft ? area.left() : area.right() + 1 - size.width();
      side->setGeometry(x, area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
      (atLeft ? left : right) = size.width() + kSideGap;
    };
    place(m_prefix, true);
    place(m_suffix, false);
    const QMargins margins(left, 0, right, 0);
    if (textMargins() != margins) setTextMargins(margins);
  }

  QPointer<QWidget> m_prefix;
  QPointer<QWidget> m_suffix;
};

// ---------------------------------------------------------------------------------------------------

AutocompleteField::AutocompleteField(TextController* controller, QWidget* parent)
    : QWidget(parent), m_debounce(this) {
  setObjectName(QStringLiteral("autocompleteField"));
  m_model = new ItemListModel(this);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  m_editor = new AutocompleteEditor(this);
  row->addWidget(m_editor);
  setFocusProxy(m_editor);

  m_debounce.setObjectName(QStringLiteral("autocompleteDebounce"));
  m_debounce.setSingleShot(true);
  // A precise timer never fires early: a pause shorter than the debounce never asks.
  m_debounce.setTimerType(Qt::PreciseTimer);
  m_debounce.setInterval(300);
  connect(&m_debounce, &QTimer::timeout, this, &AutocompleteField::askNow);

  m_controller = controller ? controller : new TextController(this);
  m_editor->setText(m_controller->text());
  connect(m_controller, &TextController::textChanged, this, &AutocompleteField::fromController);
  // Only what the user types: a text set from the controller asks nothing.
  connect(m_editor, &QLineEdit::textEdited, this, &AutocompleteField::typed);
}

AutocompleteField::~AutocompleteField() {
  ++m_generation;
  m_open = false;
  qApp->removeEventFilter(this);
  // The editor goes with the children, after this body: the focus it leaves must not come here.
  disconnect(m_focusWatch);
  if (m_controller) disconnect(m_controller, nullptr, this, nullptr);
  // The overlay lives in the window; it goes later, as this may end inside one of its handlers.
  for (QWidget* overlay : {m_panel.data(), m_barrier.data()}) {
    if (!overlay) continue;
    overlay->hide();
    overlay->deleteLater();
  }
}

QLineEdit* AutocompleteField::editor() const { return m_editor; }

void AutocompleteField::setHint(const QString& hint) { m_editor->setPlaceholderText(hint); }
QString AutocompleteField::hint() const { return m_editor->placeholderText(); }
void AutocompleteField::setAlignment(Qt::Alignment alignment) { m_editor->setAlignment(alignment); }
Qt::Alignment AutocompleteField::alignment() const { return m_editor->alignment(); }
void AutocompleteField::setPrefix(QWidget* prefix) { m_editor->setPrefix(prefix); }
void AutocompleteField::setSuffix(QWidget* suffix) { m_editor->setSuffix(suffix); }
QWidget* AutocompleteField::prefix() const { return m_editor->prefix(); }
QWidget* AutocompleteField::suffix() const { return m_editor->suffix(); }

void AutocompleteField::setSource(Source source) {
  if (!source) return setRowSource({});
  // The function travels in each call's frame, as the field's own source does.
  setRowSource([source = std::move(source)](QString query) { return listedRows(source, std::move(query)); });
}

void AutocompleteField::setDebounceMs(int milliseconds) { m_debounce.setInterval(qMax(0, milliseconds)); }

void AutocompleteField::typed(const QString& text) {
  const QPointer<AutocompleteField> self(this);
  if (m_controller) m_controller->setText(text);
  // A receiver of the controller's signal may have rewritten the text, or taken this field away.
  if (!self || m_editor->text() != text) return;
  m_debounce.start();
}

void AutocompleteField::fromController(const QString& text) {
  if (text == m_editor->text()) return;  // the echo of what was typed
  m_editor->setText(text);
  closeSuggestions();
}

void AutocompleteField::askNow() {
  const QString query = m_editor->text();
  if (!m_source) return closeSuggestions();
  if (!openPanel()) return;
  const quint64 generation = ++m_generation;
  const QPointer<AutocompleteField> self(this);
  spawn("a suggestion search", runSearch(self, generation, m_source, query));
  // A source that answers at once (a search of a local cache) never shows the waiting page.
  if (!self || m_answered == generation || generation != m_generation || !m_open) return;
  QWidget* waiting = nullptr;
  if (m_waitingView) guarded("the waiting view", [&] { waiting = m_waitingView(); });
  if (!waiting) waiting = new CircularSpinner(20, m_editor->palette().color(QPalette::Text));
  showPage(Page::Waiting, holder("autocompleteWaiting", waiting, Qt::AlignCenter));
}

// Owned by no one: the source goes on when the field goes; only its answer is dropped. `source` is
// this frame's own copy, so a source replaced meanwhile does not end under the call.
QCoro::Task<> AutocompleteField::runSearch(QPointer<AutocompleteField> self, quint64 generation,
                                           RowSource source, QString query) {
  SharedRows items;
  bool failed = false;
  QString failure;
  try {
    items = co_await source(query);
  } catch (const std::exception& error) {
    failed = true;
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failed = true;
    failure = QStringLiteral("Unknown error");
  }
  if (!self) co_return;
  guarded("showing the suggestions", [&] { self->answer(generation, query, items, failed, failure); });
}

void AutocompleteField::answer(quint64 generation, const QString& query, const SharedRows& items, bool failed,
                               const QString& failure) {
  // A newer search, or the closing, came since this one began.
  if (generation != m_generation || !m_open) return;
  m_answered = generation;
  const StepTrace step("show the suggestions");
  if (failed) {
    qCInfo(lcAutocomplete) << "the suggestions' source failed:" << failure;
    QWidget* view = nullptr;
    if (m_errorView) guarded("the error view", [&] { view = m_errorView(failure); });
    if (!view) view = plainLabel(failure, Qt::AlignHCenter);
    return showPage(Page::Error, holder("autocompleteError", view, {}));
  }
  if (!items || items->count() == 0) {
    QWidget* view = nullptr;
    if (m_emptyView) guarded("the empty view", [&] { view = m_emptyView(query); });
    if (!view) view = plainLabel(QStringLiteral("No results"), Qt::AlignHCenter);
    return showPage(Page::Empty, holder("autocompleteEmpty", view, {}));
  }
  showList(items);
}

QWidget* AutocompleteField::holder(const char* name, QWidget* view, Qt::Alignment alignment) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(12, 12, 12, 12);
  view->setParent(page);
  column->addWidget(view, 0, alignment);
  return page;
}

void AutocompleteField::showList(const SharedRows& items) {
  ItemLabel label;
  if (m_itemLabel)
    label = [self = QPointer<AutocompleteField>(this)](const QVariant& item) {
      QString text;
      if (self) guarded("an item label", [&] { text = self->m_itemLabel(item); });
      return text;
    };
  m_model->setAlignment(m_editor->alignment() & Qt::AlignHorizontal_Mask);
  m_model->setRows(items, std::move(label));
  m_list->setRowView(rowView());  // the rows drawn for an earlier answer are of no use
  showPage(Page::List, nullptr);
}

bool AutocompleteField::openPanel() {
  if (m_open) return true;
  QWidget* top = window();
  if (!isVisible() || top == this) return false;
  if (!m_panel || m_panel->parentWidget() != top) buildPanel(top);
  applyPanelLooks();
  m_open = true;
  // The latest filter sees an event first: Escape is the panel's while it is open.
  qApp->installEventFilter(this);
  m_focusWatch =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
  m_barrier->show();
  m_barrier->raise();
  m_panel->show();
  m_panel->raise();
  relayout();
  return true;
}

void AutocompleteField::closeSuggestions() {
  m_debounce.stop();
  ++m_generation;
  if (!m_open) return;
  m_open = false;
  qApp->removeEventFilter(this);
  disconnect(m_focusWatch);
  // Hiding a panel that holds the focus would send it anywhere; it belongs in the field.
  if (m_panel && m_panel->isAncestorOf(QApplication::focusWidget()) && m_editor->isVisible())
    m_editor->setFocus(Qt::OtherFocusReason);
  if (m_panel) m_panel->hide();
  if (m_barrier) m_barrier->hide();
}

void AutocompleteField::buildPanel(QWidget* top) {
  for (QWidget* overlay : {m_panel.data(), m_barrier.data()}) retire(overlay);
  const QPointer<AutocompleteField> self(this);
  m_barrier = new OverlayBarrier(
      [self] {
        if (self) self->closeSuggestions();
      },
      QStringLiteral("autocompleteBarrier"), top);
  m_barrier->hide();
  auto* panel = new AutocompletePanel(top);
  panel->hide();
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(kPanelInset, kPanelInset, kPanelInset, kPanelInset);
  m_scroll = new QScrollArea(panel);
  m_scroll->setObjectName(QStringLiteral("autocompleteScroll"));
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setWidgetResizable(true);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The focus stays in the field while the user picks with the pointer.
  m_scroll->setFocusPolicy(Qt::NoFocus);
  m_scroll->setAutoFillBackground(false);
  m_scroll->viewport()->setAutoFillBackground(false);
  column->addWidget(m_scroll);
  m_heading = plainLabel(m_headingText, Qt::AlignHCenter);
  m_heading->setParent(panel);
  m_heading->setObjectName(QStringLiteral("autocompleteHeading"));
  m_heading->setContentsMargins(0, 4, 0, 4);
  m_heading->hide();
  column->addWidget(m_heading);
  m_list = new ItemListView(m_model, panel);
  m_list->setObjectName(QStringLiteral("autocompleteList"));
  // The focus stays in the field while the user picks with the pointer or the keys.
  m_list->setFocusPolicy(Qt::NoFocus);
  m_list->setMouseTracking(true);
  m_list->hide();
  connect(m_list, &QListView::entered, this, [self](const QModelIndex& index) {
    if (self) self->m_list->highlightRow(index.row());
  });
  connect(m_list, &QListView::clicked, this, [self](const QModelIndex& index) {
    if (self) self->choose(index.row());  // the last step: the choice may take the whole field away
  });
  column->addWidget(m_list);
  m_panel = panel;
}

void AutocompleteField::setListHeading(const QString& heading) {
  m_headingText = heading;
  if (!m_heading) return;
  m_heading->setText(heading);
  m_heading->setVisible(m_page == Page::List && !heading.isEmpty());
  relayout();
}

ItemRowView AutocompleteField::rowView() const {
  if (!m_itemView) return {};
  return [view = m_itemView](const QVariant& item, bool) { return view(item); };
}

// The field's colours as they are now, so that a change of theme shows at the next opening.
void AutocompleteField::applyPanelLooks() {
  const QPalette field = m_editor->palette();
  QPalette palette = m_panel->parentWidget()->palette();
  palette.setColor(QPalette::Window, field.color(QPalette::Base));
  palette.setColor(QPalette::WindowText, field.color(QPalette::Text));
  m_panel->setPalette(palette);
  QColor highlight = field.color(QPalette::Highlight);
  highlight.setAlpha(120);
  m_list->setColors(field.color(QPalette::Text), highlight);
  m_list->setBackground(field.color(QPalette::Base));
  m_list->setFont(m_editor->font());
  QFont heading = m_editor->font();
  heading.setBold(true);
  m_heading->setFont(heading);
  setThinScrollBar(m_scroll->verticalScrollBar(), field.color(QPalette::Text));
}

void AutocompleteField::showPage(Page page, QWidget* content) {
  if (QWidget* old = m_scroll->takeWidget()) {
    if (old->isAncestorOf(QApplication::focusWidget()) && m_editor->isVisible())
      m_editor->setFocus(Qt::OtherFocusReason);
    retire(old);
  }
  m_page = page;
  m_list->highlightRow(-1);
  const bool list = page == Page::List;
  if (!list) m_model->setList({}, {});
  m_list->setVisible(list);
  m_heading->setVisible(list && !m_headingText.isEmpty());
  m_scroll->setVisible(!list);
  if (content) {
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);  // the panel's surface shows through
    content->show();
    m_scroll->verticalScrollBar()->setValue(0);
  }
  m_list->scrollToTop();
  relayout();
}

// Under the field (over it when there is more room there), as wide as the field, as high as its
// content up to the limit.
void AutocompleteField::relayout() {
  if (!m_open || !m_panel || !m_barrier) return;
  QWidget* top = m_panel->parentWidget();
  if (top != window()) return closeSuggestions();  // the field moved to another window
  const QRect field(m_editor->mapTo(top, QPoint(0, 0)), m_editor->size());
  m_barrier->setGeometry(top->rect());
  // A new mask repaints the whole window under the barrier: set it only when the field moved.
  const QRegion outside = QRegion(top->rect()).subtracted(QRegion(field));
  if (m_barrier->mask() != outside) m_barrier->setMask(outside);
  const int width = qMin(field.width(), top->width());
  const QMargins inset = m_panel->layout()->contentsMargins();
  int content = 0;
  if (m_page == Page::List) {
    content = m_list->contentHeight(kMaxPanelHeight);
    if (m_heading->isVisibleTo(m_panel))
      content += m_heading->sizeHint().height() + m_panel->layout()->spacing();
  } else if (QWidget* page = m_scroll->widget()) {
    const int inner = qMax(0, width - inset.left() - inset.right());
    QLayout* layout = page->layout();
    content = layout && layout->hasHeightForWidth() ? layout->totalHeightForWidth(inner)
                                                    : page->sizeHint().height();
  }
  const int full = qMin(inset.top() + inset.bottom() + content, kMaxPanelHeight);
  const int below = top->height() - (field.bottom() + 1) - kPanelGap - kWindowEdge;
  const int above = field.top() - kPanelGap - kWindowEdge;
  const bool down = full <= below || below >= above;
  const int height = qMax(0, qMin(full, down ? below : above));
  const int x = qBound(0, field.left(), qMax(0, top->width() - width));
  const int y = down ? field.bottom() + 1 + kPanelGap : field.top() - kPanelGap - height;
  m_panel->setGeometry(x, y, width, height);
}

void AutocompleteField::moveHighlight(int step) {
  const int count = m_model->rowCount();
  if (count == 0) return;
  // From nothing, down starts at the first row and up at the last; the ends hold.
  const int now = m_list->highlightedRow();
  m_list->highlightRow(now < 0 ? (step > 0 ? 0 : count - 1) : qBound(0, now + step, count - 1));
}

void AutocompleteField::choose(int row) {
  if (!m_open || m_page != Page::List || row < 0 || row >= m_model->rowCount()) return;
  const QVariant item = m_model->itemAtRow(row);
  closeSuggestions();
  emit chosen(item);  // the last step: a receiver may delete this field
}

void AutocompleteField::focusMoved(QWidget* now) {
  // No focus at all: the window went to the background, and the panel waits for it.
  if (!m_open || !now || now == m_editor || m_editor->isAncestorOf(now)) return;
  if (m_panel && m_panel->isAncestorOf(now)) return;
  closeSuggestions();
}

bool AutocompleteField::handleKey(QObject* watched, QKeyEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || !m_panel || widget->window() != m_panel->window()) return false;
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    closeSuggestions();
    return true;
  }
  if (watched != m_editor || m_page != Page::List || m_model->rowCount() == 0) return false;
  switch (key) {
    case Qt::Key_Down:
      moveHighlight(1);
      return true;
    case Qt::Key_Up:
      moveHighlight(-1);
      return true;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp: {
      const int page = qMax(1, m_list->viewport()->height() / qMax(1, m_list->rowHeight()) - 1);
      moveHighlight(key == Qt::Key_PageDown ? page : -page);
      return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (m_list->highlightedRow() < 0) return false;  // nothing picked: Enter is the form's
      choose(m_list->highlightedRow());
      return true;
    default:
      return false;
  }
}

bool AutocompleteField::eventFilter(QObject* watched, QEvent* event) {
  if (!m_open) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ShortcutOverride: {
      // Escape is the panel's while it is open, before any shortcut of the window.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && widget && m_panel &&
          widget->window() == m_panel->window()) {
        event->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress:
      if (handleKey(watched, static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::Move:
    case QEvent::Resize: {
      // The field, or anything it sits in, moved: the panel follows.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && (widget == m_editor || widget->isAncestorOf(m_editor))) relayout();
      break;
    }
    case QEvent::LayoutRequest:
      if (m_panel && watched == m_scroll->widget()) relayout();  // the content changed its size
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void AutocompleteField::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  closeSuggestions();
}

}  // namespace platform
