/*
 * Shows a field that opens a searchable menu of items laid over its window, for one choice or for
 * several. The base class holds the field, the model and the menu, which is built at the first
 * opening and reused while the window stays the same. An opening fills the model and starts the
 * optional load; filterNow then picks the rows or the empty page, and showPage and relayoutMenu
 * put it on screen. A count raised by every opening and closing marks late loads as stale. The
 * derived classes decide what a tapped row does and how the choice returns after the list is
 * replaced.
 */
#include "platform/widgets/searchable_dropdown.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/overlay_barrier.h"
#include "platform/widgets/widget_care.h"

#include "platform/widgets/spinner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <memory>

Q_LOGGING_CATEGORY(lcDropdown, "velmora.platform.dropdown")

namespace platform {

namespace {
constexpr int kMenuGap = 4;     // between the field and its menu
constexpr int kWindowEdge = 8;  // the menu keeps this far from the window's edges
constexpr int kMenuInset = 10;  // the menu's content keeps clear of the rounded corners
// The values are indexes into m_pages, so their order must match the order in which buildMenu adds
// the list, loading, failure and empty pages.
enum Page { ListPage, LoadingPage, FailurePage, EmptyPage };

// The alpha is part of the text (#AARRGGBB), so a translucent colour stays translucent in a style
// sheet.
QString colorText(const QColor& color) { return color.name(QColor::HexArgb); }
// A font with no attribute set has a resolve mask of 0: the looks leave it open, and the widget
// keeps the font it has.
bool hasFont(const QFont& font) { return font.resolveMask() != 0; }

void setTextColor(QWidget* widget, const QColor& color) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, color);
  widget->setPalette(palette);
}

// Plain text is forced because QLabel's automatic format would render an item or a message that
// looks like markup.
QLabel* plainText(const QString& text, QWidget* parent = nullptr) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* centredText(const QString& text) {
  QLabel* label = plainText(text);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

// Takes widgets out of the tree at once, deleting them later: one may be handling an event.
void retire(const QList<QWidget*>& widgets) {
  for (QWidget* widget : widgets) platform::retire(widget);
}

// Binds the shared helper to this file's logging category. Callers that need a value write it from
// inside the call; labelFor uses the result to tell whether it got one.
template <class Call>
bool guarded(const char* what, Call call) {
  return platform::guarded(lcDropdown(), what, call);
}

// A glyph of an icon font as an icon, for a line edit's action.
QIcon glyphIcon(const QString& glyph, const QFont& font, const QColor& color) {
  // pixelSize() is -1 for a font sized in points, so 16 is the least size taken: such a font gives
  // an edge of 20 and a pixmap of 40 by 40 pixels. With the ratio of 2 the painter still works in
  // 20 by 20 units, and the glyph stays sharp on dense screens.
  const int edge = qMax(font.pixelSize(), 16) + 4;
  QPixmap pixmap(edge * 2, edge * 2);
  pixmap.setDevicePixelRatio(2.0);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(QRect(0, 0, edge, edge), Qt::AlignCenter, glyph);
  return QIcon(pixmap);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

namespace {
// The menu's surface: rounded corners and a thin outline. Its content is one child of the full
// height, which the opening reveals by growing the surface.
class DropdownMenuFrame : public QWidget {
 public:
  explicit DropdownMenuFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dropdownMenu"));
  }
  void setLook(const QColor& background, const QColor& border, int radius) {
    m_background = background;
    m_border = border;
    m_radius = radius;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The frame grows from no height while the menu opens, so the radius is held to half the
    // shorter side: at a height of 10, a radius of 20 becomes 5.
    const qreal radius = qMin<qreal>(m_radius, qMin(width(), height()) / 2.0);
    // Half a pixel in on each side puts the one-pixel outline on whole pixels and keeps it inside
    // the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(path, m_background);
    if (m_border.alpha() > 0) painter.strokePath(path, QPen(m_border, 1));
  }
  // Taps on the surface between the rows stay in the menu.
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }

 private:
  QColor m_background = Qt::white;
  QColor m_border;
  int m_radius = 20;
};

// An empty page for showPage to fill. showPage casts the page's layout to QVBoxLayout, so the
// layout type here must stay the same.
QWidget* makePage(const char* name) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  (new QVBoxLayout(page))->setContentsMargins(0, 8, 0, 8);
  return page;
}
}  // namespace

SearchableDropdownBase::SearchableDropdownBase(bool multiple, QWidget* parent)
    : QWidget(parent), m_multiple(multiple), m_searchTimer(this), m_reveal(this) {
  m_model = new ItemListModel(this);
  m_model->setCheckable(multiple);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  m_label = plainText(QString(), this);
  m_label->setObjectName(QStringLiteral("dropdownLabel"));
  m_label->hide();
  m_field = new DropdownFieldBox(this);
  // The field toggles the menu: a tap while it is open closes it without choosing anything.
  m_field->onTap = [this] { m_open ? closeMenu() : openMenu(); };
  m_error = plainText(QString(), this);
  m_error->setObjectName(QStringLiteral("dropdownError"));
  m_error->setWordWrap(true);
  m_error->hide();
  layout->addWidget(m_label);
  layout->addWidget(m_field);
  layout->addWidget(m_error);

  m_searchTimer.setObjectName(QStringLiteral("dropdownSearchTimer"));
  m_searchTimer.setSingleShot(true);
  // A precise timer never fires early: the rows narrow no sooner than the delay after the last key.
  m_searchTimer.setTimerType(Qt::PreciseTimer);
  m_searchTimer.setInterval(1000);
  connect(&m_searchTimer, &QTimer::timeout, this, &SearchableDropdownBase::filterNow);
  m_reveal.setStartValue(0.0);
  m_reveal.setEndValue(1.0);
  m_reveal.setEasingCurve(QEasingCurve::OutCubic);
  // Each animation step goes through relayoutMenu, so the growing menu follows the same placement
  // rules as the finished one.
  connect(&m_reveal, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_progress = value.toReal();
    relayoutMenu();
  });
  setLooks(m_looks);
}

SearchableDropdownBase::~SearchableDropdownBase() {
  // The teardown is done here rather than through closeMenu, which would emit menuClosed and move
  // the focus from an object being destroyed.
  ++m_generation;
  m_open = false;
  qApp->removeEventFilter(this);
  // The overlay lives in the window; it goes later, as this may end inside one of its handlers.
  for (QWidget* overlay : {m_menu.data(), m_barrier.data()}) {
    if (!overlay) continue;
    // Hidden at once, because the overlay outlives this object until its deferred deletion and the
    // barrier's callback still points here.
    overlay->hide();
    overlay->deleteLater();
  }
}

void SearchableDropdownBase::setItemLabel(DropdownItemLabel label) {
  m_itemLabel = std::move(label);
  refreshField();
}

void SearchableDropdownBase::setItemView(DropdownItemView view) {
  // The view is kept for a menu that does not exist yet; buildMenu passes it back through here.
  // The parameter is a copy, so moving it into the member is sound even when the member itself was
  // the argument.
  m_itemView = std::move(view);
  if (m_list) m_list->setRowView(m_itemView);
}

void SearchableDropdownBase::setSearchable(bool searchable) {
  m_searchable = searchable;
  if (m_search) m_search->setVisible(searchable);
  // The title needs both a searchable menu and a text; setSearchLabel applies the same rule from
  // its side.
  if (m_searchTitle) m_searchTitle->setVisible(searchable && !m_searchLabel.isEmpty());
}

void SearchableDropdownBase::setSearchDelay(int milliseconds) {
  // A negative delay counts as 0, which filters as soon as control is back in the event loop.
  m_searchTimer.setInterval(qMax(0, milliseconds));
}

void SearchableDropdownBase::setHint(const QString& hint) {
  m_hint = hint;
  refreshField();
}

void SearchableDropdownBase::setLabel(const QString& label) {
  m_label->setText(label);
  m_label->setVisible(!label.isEmpty());
}

void SearchableDropdownBase::setSearchHint(const QString& hint) {
  m_searchHint = hint;
  if (m_search) m_search->setPlaceholderText(hint);
}

void SearchableDropdownBase::setSearchLabel(const QString& label) {
  m_searchLabel = label;
  if (!m_searchTitle) return;
  m_searchTitle->setText(label);
  m_searchTitle->setVisible(m_searchable && !label.isEmpty());
}

// Reaches the field and the model at once, and the menu only if it has been built, since buildMenu
// ends by applying the stored looks itself.
void SearchableDropdownBase::setLooks(const DropdownLooks& looks) {
  m_looks = looks;
  layout()->setContentsMargins(looks.padding);
  if (hasFont(looks.labelFont)) m_label->setFont(looks.labelFont);
  setTextColor(m_label, looks.labelColor);
  if (hasFont(looks.errorFont)) m_error->setFont(looks.errorFont);
  setTextColor(m_error, looks.errorColor);
  if (hasFont(looks.textFont)) m_field->setFont(looks.textFont);
  m_field->setAlignment(looks.textAlignment | Qt::AlignVCenter);
  m_field->setArrow(looks.arrowGlyph, looks.arrowFont, looks.arrowColor);
  m_field->setVerticalAlignment(looks.verticalAlignment);
  m_model->setAlignment(looks.textAlignment);
  m_model->setChosenColor(looks.chosenRowBackground);
  if (m_menu) applyMenuLooks();
  refreshField();
}

void SearchableDropdownBase::showError(bool invalid, const QString& message) {
  // The mark and the message are independent: an invalid field with an empty message is marked but
  // has no line of text below it.
  m_hasError = invalid;
  m_errorText = message;
  m_error->setText(message);
  m_error->setVisible(!message.isEmpty());
  m_field->setProperty("validationError", invalid);
  // A style sheet does not look at a changed property again by itself; unpolishing and polishing
  // makes rules that select on validationError take effect.
  m_field->style()->unpolish(m_field);
  m_field->style()->polish(m_field);
  m_field->update();
}

// Falls back to the item's general text when no label function is set or when the guarded call
// reports that it did not succeed.
QString SearchableDropdownBase::labelFor(const QVariant& item) const {
  QString label;
  if (m_itemLabel && guarded("an item label", [&] { label = m_itemLabel(item); })) return label;
  return dropdownItemText(item);
}

// Before the first opening there is no search field, and the text is simply empty.
QString SearchableDropdownBase::searchText() const { return m_search ? m_search->text() : QString(); }

QVariantList SearchableDropdownBase::shownItems() const {
  QVariantList shown;
  for (int row = 0; row < m_model->rowCount(); ++row) shown << m_model->itemAtRow(row);
  return shown;
}

// The barrier and the menu are children of the window, not of the dropdown, so that they can cover
// its other widgets. That is also why they must be rebuilt when the window changes, and hidden and
// deleted explicitly.
void SearchableDropdownBase::buildMenu() {
  QWidget* top = window();
  for (QWidget* overlay : {m_menu.data(), m_barrier.data()})
    if (overlay) overlay->deleteLater();
  m_barrier = new OverlayBarrier([this] { closeMenu(); }, QStringLiteral("dropdownBarrier"), top);
  m_barrier->hide();
  m_menu = new DropdownMenuFrame(top);
  m_menu->hide();
  m_content = new QWidget(m_menu);
  auto* column = new QVBoxLayout(m_content);
  column->setContentsMargins(kMenuInset, kMenuInset, kMenuInset, kMenuInset);
  column->setSpacing(6);
  // Children of the content from the start: shown while parentless, they would become windows.
  m_headingLabel = plainText(heading(), m_content);
  m_headingLabel->setObjectName(QStringLiteral("dropdownHeading"));
  m_headingLabel->setWordWrap(true);
  column->addWidget(m_headingLabel);
  m_searchTitle = plainText(m_searchLabel, m_content);
  m_searchTitle->setObjectName(QStringLiteral("dropdownSearchLabel"));
  column->addWidget(m_searchTitle);
  m_search = new QLineEdit(m_content);
  m_search->setObjectName(QStringLiteral("dropdownSearch"));
  m_search->setPlaceholderText(m_searchHint);
  connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
    emit searchTextChanged(text);
    // Each change restarts the single-shot timer, so the rows are filtered once the typing pauses:
    // with a delay of 1000 ms, keys at 0 and 600 ms lead to one filtering at about 1600 ms.
    if (m_open) m_searchTimer.start();
  });
  column->addWidget(m_search);
  setSearchable(m_searchable);

  m_pages = new QStackedWidget(m_content);
  m_pages->setObjectName(QStringLiteral("dropdownBody"));
  m_list = new ItemListView(m_model);
  m_list->setObjectName(QStringLiteral("dropdownList"));
  m_list->installEventFilter(this);
  connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { tapRow(index.row()); });
  setItemView(m_itemView);
  m_pages->addWidget(m_list);
  for (const char* name : {"dropdownLoading", "dropdownFailure", "dropdownEmpty"})
    m_pages->addWidget(makePage(name));
  // The stretch gives the body whatever height relayoutMenu leaves after the heading, the search
  // and the footer.
  column->addWidget(m_pages, 1);
  m_footer = buildFooter();
  if (m_footer) column->addWidget(m_footer);
  // This comes last because it touches the list, the heading, the search and the footer, which
  // must all exist by now.
  applyMenuLooks();
}

void SearchableDropdownBase::applyMenuLooks() {
  static_cast<DropdownMenuFrame*>(m_menu.data())
      ->setLook(m_looks.menuBackground, m_looks.menuBorder, m_looks.menuRadius);
  QPalette palette = m_content->palette();
  for (auto role : {QPalette::Window, QPalette::Base}) palette.setColor(role, m_looks.menuBackground);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, m_looks.menuText);
  m_content->setPalette(palette);
  QPalette listPalette = palette;
  listPalette.setColor(QPalette::Base, m_looks.checkBackground);  // the style fills check boxes with it
  m_list->setPalette(listPalette);
  if (hasFont(m_looks.rowFont)) m_list->setFont(m_looks.rowFont);
  m_list->setColors(m_looks.menuText, QColor());
  // The list's Base role now stands for the check boxes' fill, so the colour behind the rows is
  // passed separately.
  m_list->setBackground(m_looks.menuBackground);
  if (hasFont(m_looks.headingFont)) m_headingLabel->setFont(m_looks.headingFont);
  setTextColor(m_headingLabel, m_looks.headingColor);
  const int pad = m_looks.headingPadding;
  m_headingLabel->setContentsMargins(pad, pad, pad, pad);
  m_headingLabel->setText(heading());
  m_headingLabel->setVisible(!heading().isEmpty());
  if (hasFont(m_looks.labelFont)) m_searchTitle->setFont(m_looks.labelFont);
  setTextColor(m_searchTitle, m_looks.labelColor);
  if (hasFont(m_looks.textFont)) m_search->setFont(m_looks.textFont);
  // The program's style draws fields with this radius in place of their own.
  m_search->setProperty("fieldRadius", m_looks.searchRadius);
  m_search->update();
  // The looks can be applied many times to the same field; without this, every pass would add
  // another search icon. actions() returns a list of its own, so deleting the actions does not
  // disturb the loop.
  qDeleteAll(m_search->actions());
  if (!m_looks.searchIconGlyph.isEmpty())
    m_search->addAction(glyphIcon(m_looks.searchIconGlyph, m_looks.searchIconFont, m_looks.searchIconColor),
                        QLineEdit::LeadingPosition);
  if (!m_footer) return;
  for (auto* button : m_footer->findChildren<QPushButton*>()) {
    if (hasFont(m_looks.okFont)) button->setFont(m_looks.okFont);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                         " padding: 8px 16px; }")
                              .arg(colorText(m_looks.menuText)));
  }
}

void SearchableDropdownBase::openMenu() {
  if (m_open || !isVisible() || !window()) return;
  // Sent before the items and the loader are read, so what a receiver changes in them counts for
  // this opening. The menu is not open yet at this point.
  emit aboutToOpen();
  // The menu is kept from one opening to the next, unless the dropdown has since moved to another
  // window.
  if (!m_menu || m_menu->parentWidget() != window()) buildMenu();
  m_open = true;
  m_search->clear();  // every opening starts with an empty search
  // Clearing a leftover search emits textChanged while m_open is already true, which starts the
  // timer. The list is filtered below in any case, so that run is dropped.
  m_searchTimer.stop();
  // Raised before runLoad starts, as a loader that finishes without suspending may reach
  // finishLoad inside this very function and must find its number current.
  ++m_generation;
  // Starts again from the dropdown's own items: what a loader added at an earlier opening was
  // never stored in m_items.
  fillList(m_items);
  // The last opening may have ended in Loading or Failure, and filterNow leaves the page alone in
  // those states; this lets it choose a page again.
  m_state = MenuState::List;
  if (m_loader) {
    QWidget* waiting = nullptr;
    if (m_waitingView) guarded("the waiting view", [&] { waiting = m_waitingView(); });
    showPage(MenuState::Loading, waiting);
    spawn("a dropdown's load",
          runLoad(QPointer<SearchableDropdownBase>(this), m_generation, m_loader, searchText()));
  } else {
    filterNow();
  }
  m_barrier->show();
  m_barrier->raise();
  m_menu->show();
  m_menu->raise();
  // Starting at 0 before the first relayout keeps the menu from showing at full height for a
  // moment before it grows. Without an animation it is whole at once.
  m_progress = m_looks.openDurationMs > 0 ? 0.0 : 1.0;
  relayoutMenu();
  if (m_looks.openDurationMs > 0) {
    m_reveal.setDuration(m_looks.openDurationMs);
    m_reveal.start();
  }
  if (m_searchable)
    m_search->setFocus(Qt::PopupFocusReason);
  else
    m_list->setFocus(Qt::PopupFocusReason);
  qApp->installEventFilter(this);  // the latest filter sees a key first: Escape is the menu's
  emit menuOpened();
}

void SearchableDropdownBase::closeMenu() {
  if (!m_open) return;
  // Cleared first, so that a second call caused by the hiding or by a receiver returns at the
  // check above.
  m_open = false;
  ++m_generation;  // a load still running has nothing to show any more
  m_searchTimer.stop();
  m_reveal.stop();
  m_progress = 1.0;
  qApp->removeEventFilter(this);
  // The window may be taking its overlay down already.
  if (m_menu) m_menu->hide();
  if (m_barrier) m_barrier->hide();
  // When the closing comes from hideEvent the dropdown is no longer visible, and the focus is left
  // where it is.
  if (isVisible()) m_field->setFocus(Qt::PopupFocusReason);
  emit menuClosed();
}

// The coroutine can outlast the dropdown, so it holds a QPointer and copies of its arguments, and
// looks at the pointer again after the await before it touches any member.
QCoro::Task<> SearchableDropdownBase::runLoad(QPointer<SearchableDropdownBase> self, quint64 generation,
                                              DropdownLoader loader, QString search) {
  // `loader` is this frame's own copy: the caller's coroutine may use it until it ends, however early
  // the dropdown goes.
  QVariantList loaded;
  bool failed = false;
  QString failure;
  try {
    // The loader is called inside the try as well as awaited there, so an exception thrown before
    // it returns a task counts as a failed load too.
    loaded = co_await loader(search);
  } catch (const std::exception& error) {
    failed = true;
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failed = true;
    failure = QStringLiteral("Unknown error");
  }
  if (!self) co_return;
  guarded("showing the loaded items", [&] { self->finishLoad(generation, loaded, failed, failure); });
}

// A load counts only for the opening that began it. If an opening makes the count 5, closing makes
// it 6 and the next opening 7, a result still carrying 5 is dropped although a menu is open again.
void SearchableDropdownBase::finishLoad(quint64 generation, const QVariantList& loaded, bool failed,
                                        const QString& failure) {
  // Another opening, or the closing, came since this load began: its result is not wanted.
  if (generation != m_generation || !m_open) return;
  if (failed) {
    qCInfo(lcDropdown) << "the dropdown's loader failed:" << failure;
    QWidget* view = nullptr;
    if (m_failureView) guarded("the failure view", [&] { view = m_failureView(failure); });
    showPage(MenuState::Failure, view ? view : centredText(failure));
    return;
  }
  // The loaded items follow the dropdown's own for this opening only; m_items is not changed.
  fillList(m_items + loaded);
  // Must precede filterNow, which would return early while the state is still Loading and leave
  // the waiting page up.
  m_state = MenuState::List;
  filterNow();  // what was typed while it loaded applies at once
}

// Replaces the model's whole list, which an opening with a loader does twice: first with the own
// items, then with the loaded ones added. listReplaced comes after setList because it marks the
// chosen items in the new list.
void SearchableDropdownBase::fillList(const QVariantList& all) {
  DropdownItemLabel label;
  // Without a label function the model gets an empty one; otherwise the calls go through labelFor,
  // which brings its fallback along.
  if (m_itemLabel) label = [this](const QVariant& item) { return labelFor(item); };
  m_model->setList(all, label);
  if (m_searchable) m_model->prepareSearch();
  if (m_list) m_list->forgetRows();
  listReplaced();
}

void SearchableDropdownBase::filterNow() {
  // This also runs directly, from openMenu and finishLoad, and a timeout still pending would only
  // repeat the work.
  m_searchTimer.stop();
  const QString text = searchText();
  m_model->filter(text.toLower());
  // While a load runs or after it failed, the model is filtered but the page stays; finishLoad
  // filters again once items arrive.
  if (!m_open || m_state == MenuState::Loading || m_state == MenuState::Failure) return;
  if (m_model->rowCount() > 0) return showPage(MenuState::List, nullptr);
  QWidget* view = nullptr;
  if (m_emptyView) guarded("the empty view", [&] { view = m_emptyView(text); });
  showPage(MenuState::Empty, view ? view : centredText(QStringLiteral("No items")));
}

// The three pages beside the list get a fresh view each time, and the previous one is retired
// first. The page takes ownership of the view. A null view means the cube spinner, which is what
// Loading shows when no waiting view was given.
void SearchableDropdownBase::showPage(MenuState state, QWidget* view) {
  m_state = state;
  const Page index = state == MenuState::Loading   ? LoadingPage
                     : state == MenuState::Failure ? FailurePage
                     : state == MenuState::Empty   ? EmptyPage
                                                   : ListPage;
  if (index != ListPage) {
    QWidget* page = m_pages->widget(index);
    retire(page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    if (!view) view = new FoldingCubeSpinner(40, m_looks.chosenRowBackground);
    view->setParent(page);
    static_cast<QVBoxLayout*>(page->layout())->addWidget(view, 0, Qt::AlignCenter);
    // Changing a widget's parent hides it, so it has to be shown again.
    view->show();
  }
  m_pages->setCurrentIndex(index);
  // The new page may need a different height, so the menu is measured again.
  relayoutMenu();
}

int SearchableDropdownBase::bodyHeight() const {
  // The page's own layout is asked, since the stack's size hint covers its largest page and would
  // leave a short message in a tall menu.
  if (m_state != MenuState::List) return m_pages->currentWidget()->layout()->sizeHint().height();
  return m_list->contentHeight(m_looks.menuMaxHeight);
}

// Under the field (over it when there is more room there), as wide as the field, as high as its
// content up to the limit; while it opens, a growing share of it shows.
void SearchableDropdownBase::relayoutMenu() {
  if (!m_menu || !m_open) return;
  QWidget* top = m_menu->parentWidget();
  m_barrier->setGeometry(top->rect());
  const QRect field(m_field->mapTo(top, QPoint(0, 0)), m_field->size());
  // What the menu holds besides its body, as its layout gives it, plus what the body needs.
  const int chrome = m_content->layout()->sizeHint().height() - m_pages->sizeHint().height();
  // With a content hint of 320 of which the pages take 200, the rest is 120; a body of 300 makes
  // 420, which a limit of 400 cuts to 400.
  const int full = qMin(chrome + bodyHeight(), m_looks.menuMaxHeight);
  // QRect's bottom() is the last row inside the field. In a window 600 high, a field 40 high at
  // 300 has its bottom at 339, leaving 249 below and 288 above.
  const int below = top->height() - field.bottom() - kMenuGap - kWindowEdge;
  const int above = field.top() - kMenuGap - kWindowEdge;
  // Down is preferred whenever the menu fits there. With 249 below and 288 above, a menu of 200
  // opens down and one of 280 opens up; one too tall for either side takes the larger and is cut
  // to it.
  const bool down = full <= below || below >= above;
  // In a very small window both sides can be negative, and the height then ends at 0.
  const int height = qMax(0, qMin(full, down ? below : above));
  const int width = qMin(field.width(), top->width());
  // Shifts the menu left when the field runs past the window's right edge: a field 300 wide at 600
  // in a window 800 wide gets its menu at 500.
  const int x = qBound(0, field.left(), qMax(0, top->width() - width));
  const int shown = qRound(height * m_progress);
  // Opening up, the content hangs from its lower edge: at half of 280 the frame shows 140 and the
  // content sits at -140, so the part nearest the field appears first. The frame's top is then 300
  // - 4 - 140 = 156, and it ends 4 pixels above the field.
  m_content->setGeometry(0, down ? 0 : shown - height, width, height);
  m_menu->setGeometry(x, down ? field.bottom() + 1 + kMenuGap : field.top() - kMenuGap - shown, width, shown);
}

// Rows count what the filter left, while rowTapped wants the index in the whole list, hence
// sourceAt. A row of -1, as an invalid current index gives, is refused.
bool SearchableDropdownBase::tapRow(int row) {
  if (!m_open || m_state != MenuState::List || row < 0 || row >= m_model->rowCount()) return false;
  rowTapped(m_model->sourceAt(row));
  return true;
}

// Looks only among the rows now shown, so an item the search has filtered out cannot be tapped.
// The first equal item wins.
bool SearchableDropdownBase::tapItem(const QVariant& item) {
  for (int row = 0; row < m_model->rowCount(); ++row)
    if (m_model->itemAtRow(row) == item) return tapRow(row);
  return false;
}

bool SearchableDropdownBase::eventFilter(QObject* watched, QEvent* event) {
  if (m_open && m_menu && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the keys of the whole application, so Escape in another window, such as a
    // dialog, is left to that window. Receivers that are not widgets are passed over too.
    if (key == Qt::Key_Escape && widget && widget->window() == m_menu->window()) {
      closeMenu();
      return true;
    }
    // Space as well as Enter: a tick is what Space does to a check box, and a choice is what
    // either does to a button.
    if (watched == m_list && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
      tapRow(m_list->currentIndex().row());
      // The key is consumed even when tapRow refused it, so the list does not act on it in its own
      // way.
      return true;
    }
  }
  if (m_open && m_menu && watched == m_menu->parentWidget() && event->type() == QEvent::Resize)
    relayoutMenu();
  return QWidget::eventFilter(watched, event);
}

void SearchableDropdownBase::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The menu belongs to the window and would stay on screen when only the dropdown is hidden.
  closeMenu();
}

// ---------------------------------------------------------------------------------------------------

SearchableDropdown::SearchableDropdown(QWidget* parent) : SearchableDropdownBase(false, parent) {}

void SearchableDropdown::setSelectedItem(const QVariant& item) {
  m_selected = item;
  model()->setChosen(item);
  refreshField();
}

void SearchableDropdown::refreshField() {
  fieldBox()->setPlaceholderText(hint());
  // An invalid QVariant means that nothing is chosen: the text is then empty and the hint can
  // show.
  fieldBox()->setText(m_selected.isValid() ? labelFor(m_selected) : QString());
  fieldBox()->setCursorPosition(0);
}

void SearchableDropdown::rowTapped(int sourceIndex) {
  // Copied before closing, because menuClosed may reach a receiver that replaces the items and
  // makes this index mean something else.
  const QVariant item = model()->itemAtSource(sourceIndex);
  closeMenu();
  setSelectedItem(item);
  emit itemChosen(item);  // the last step: a receiver may delete this dropdown
}

// Tells the model the choice again, now that the list it refers to is a new one.
void SearchableDropdown::listReplaced() { model()->setChosen(m_selected); }

// ---------------------------------------------------------------------------------------------------

SearchableMultiDropdown::SearchableMultiDropdown(QWidget* parent) : SearchableDropdownBase(true, parent) {
  // While the base constructor runs, virtual calls do not reach this class, so the field is set up
  // once more here.
  refreshField();
}

void SearchableMultiDropdown::setSelectedItems(const QVariantList& items) {
  m_selected = items;
  refreshField();
}

void SearchableMultiDropdown::setHeading(const QString& heading) {
  m_heading = heading;
  if (menu()) relayoutMenu();
}

void SearchableMultiDropdown::setOkText(const QString& text) {
  m_okText = text;
  if (m_ok) m_ok->setText(text);
}

// Ticks start from the confirmed selection, and m_order is a working copy of it. Closing without
// confirming therefore discards them, as the next opening comes through here again. The second
// filling after a load loses no taps, since tapRow refuses them while the state is Loading.
void SearchableMultiDropdown::listReplaced() {
  model()->tickWhere(m_selected);
  m_order = m_selected;
}

void SearchableMultiDropdown::rowTapped(int sourceIndex) {
  model()->toggleTicked(sourceIndex);
  const QVariant item = model()->itemAtSource(sourceIndex);
  // Keeps the order of tapping. From A, B, a tap on A leaves B, and another tap on A gives B, A:
  // an item ticked again goes to the end.
  if (!m_order.removeOne(item)) m_order << item;
}

// If X and B were selected, the list holds A, B and C, and the user ticks A, then m_order is X, B,
// A and the result is the same: X stays because the list does not hold it, B and A because they
// are ticked.
QVariantList SearchableMultiDropdown::chosenItems() const {
  const QVariantList ticked = model()->tickedItems();
  const QVariantList all = model()->all();
  QVariantList chosen;
  // Chosen items the list did not hold stay: the user could not untick them.
  for (const QVariant& item : m_order)
    if (ticked.contains(item) || !all.contains(item)) chosen << item;
  // Ticked items that m_order lacks follow in the model's order, each taken once.
  for (const QVariant& item : ticked)
    if (!chosen.contains(item)) chosen << item;
  return chosen;
}

void SearchableMultiDropdown::confirm() {
  if (!isMenuOpen()) return;
  // Read before closing, so that a receiver of menuClosed that changes the list or the selection
  // does not alter what was confirmed.
  const QVariantList chosen = chosenItems();
  closeMenu();
  setSelectedItems(chosen);
  emit selectionChanged(chosen);  // the last step: a receiver may delete this dropdown
}

QWidget* SearchableMultiDropdown::buildFooter() {
  auto* footer = new QWidget;
  auto* row = new QHBoxLayout(footer);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  m_ok = new QPushButton(m_okText, footer);
  m_ok->setObjectName(QStringLiteral("dropdownOk"));
  m_ok->setCursor(Qt::PointingHandCursor);
  connect(m_ok, &QPushButton::clicked, this, &SearchableMultiDropdown::confirm);
  row->addWidget(m_ok);
  return footer;
}

void SearchableMultiDropdown::refreshField() {
  // The old tags leave the field at once; one of them may be handling its close button's tap.
  retire(fieldBox()->findChildren<QWidget*>(QStringLiteral("dropdownTag"), Qt::FindDirectChildrenOnly));
  const DropdownLooks& look = looks();
  const QString sheet = QStringLiteral(
                            "QFrame#dropdownTag { background: %1; border-radius: 11px; }"
                            " QLabel, QToolButton { color: %2; background: transparent; border: none; }")
                            .arg(colorText(look.tagBackground), colorText(look.tagText));
  QList<QWidget*> tags;
  for (qsizetype i = 0; i < m_selected.size(); ++i) {
    auto* tag = new QFrame(fieldBox());
    tag->setObjectName(QStringLiteral("dropdownTag"));
    tag->setCursor(Qt::ArrowCursor);
    tag->setStyleSheet(sheet);
    auto* row = new QHBoxLayout(tag);
    row->setContentsMargins(10, 2, 4, 2);
    row->setSpacing(2);
    QLabel* text = plainText(labelFor(m_selected[i]), tag);
    text->setObjectName(QStringLiteral("dropdownTagText"));
    if (hasFont(look.tagFont)) text->setFont(look.tagFont);
    auto* close = new QToolButton(tag);
    close->setObjectName(QStringLiteral("dropdownTagClose"));
    close->setText(look.tagCloseGlyph);
    if (hasFont(look.tagCloseFont)) close->setFont(look.tagCloseFont);
    close->setCursor(Qt::PointingHandCursor);
    close->setFocusPolicy(Qt::NoFocus);
    // The captured index stays right because both places that change m_selected, setSelectedItems
    // and removeTag, rebuild all tags straight afterwards.
    connect(close, &QToolButton::clicked, this, [this, i] { removeTag(int(i)); });
    row->addWidget(text);
    row->addWidget(close);
    tags << tag;
  }
  fieldBox()->setTags(tags);
  fieldBox()->setPlaceholderText(m_selected.isEmpty() ? hint() : QString());
}

void SearchableMultiDropdown::removeTag(int index) {
  if (index < 0 || index >= m_selected.size()) return;
  m_selected.removeAt(index);
  refreshField();
  emit selectionChanged(m_selected);  // the last step: a receiver may delete this dropdown
}

}  // namespace platform
