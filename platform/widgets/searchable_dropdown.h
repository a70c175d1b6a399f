#pragma once

#include "platform/widgets/item_list.h"
#include "platform/widgets/widget_care.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMargins>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolButton>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace platform {

// Loads the items a menu adds after its fixed ones; asked with the search text of the moment the
// menu opens. A failure is thrown.
using DropdownLoader = std::function<QCoro::Task<QVariantList>(QString search)>;
// The text an item is shown with.
using DropdownItemLabel = ItemLabel;
// A menu row of one's own (see ItemRowView): drawn as a picture, all rows as high as the first.
using DropdownItemView = ItemRowView;
// What the menu shows when nothing matches the search text.
using DropdownEmptyView = std::function<QWidget*(const QString& search)>;
// What the menu shows when the loader failed, with the failure's text.
using DropdownFailureView = std::function<QWidget*(const QString& message)>;
// What the menu shows while the loader runs.
using DropdownWaitingView = std::function<QWidget*()>;

// How a dropdown is drawn. Fonts left at their defaults are left to the application.
struct DropdownLooks {
  QMargins padding{20, 10, 20, 10};                // around the whole field
  Qt::Alignment textAlignment = Qt::AlignLeading;  // the shown choice and the rows
  qreal verticalAlignment = 0.0;                   // the tags in the field: -1 top .. 1 bottom
  QFont textFont;                                  // the shown choice and the search text
  QFont labelFont;                                 // the label above the field
  QColor labelColor = QColor(0x9E, 0x9E, 0x9E);
  QFont errorFont;  // the message under the field
  QColor errorColor = QColor(0xF8, 0x11, 0x00);
  QString arrowGlyph;  // empty: the style's down arrow
  QFont arrowFont;
  QColor arrowColor;
  QColor menuBackground = Qt::white;
  QColor menuText = Qt::black;
  QColor menuBorder = QColor(0, 0, 0, 40);
  QColor chosenRowBackground = QColor(0xF1, 0xCC, 0xB3);  // the chosen item's row (single choice)
  QColor checkBackground = Qt::white;                     // inside the rows' check boxes
  QFont rowFont;
  int menuRadius = 20;
  int menuMaxHeight = 350;
  int openDurationMs = 300;
  QFont headingFont;
  QColor headingColor = Qt::black;
  int headingPadding = 10;
  int searchRadius = 10;
  QString searchIconGlyph;  // empty: no icon
  QFont searchIconFont;
  QColor searchIconColor = QColor(0x9E, 0x9E, 0x9E);
  QFont okFont;
  QColor tagBackground = QColor(0xF1, 0xCC, 0xB3);
  QColor tagText = Qt::black;
  QFont tagFont;
  QString tagCloseGlyph = QStringLiteral("\u00D7");
  QFont tagCloseFont;
};

// The closed field: a read-only line edit, so it has the application's look of a text field (fill,
// outline, the error outline of the property "validationError"). A tap, or Space, Enter, Down or
// F4, runs onTap. It holds a prefix at its start, the arrow button at its end and, for several
// choices, the tags between them, in rows that wrap; the field grows to hold them.
class DropdownFieldBox : public QLineEdit {
 public:
  explicit DropdownFieldBox(QWidget* parent);

  std::function<void()> onTap;
  void setArrow(const QString& glyph, const QFont& font, const QColor& color);
  void setPrefix(QWidget* prefix);
  void setTags(const QList<QWidget*>& tags);
  void setVerticalAlignment(qreal alignment);
  QSize sizeHint() const override { return grown(QLineEdit::sizeHint()); }
  QSize minimumSizeHint() const override { return grown(QLineEdit::minimumSizeHint()); }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  // No selecting of the shown text: the field is a button that looks like a text field.
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void tapped() {
    if (onTap) onTap();
  }
  QSize grown(QSize size) const;
  void layoutChildren();
  void layoutTags(const QRect& area);

  QToolButton* m_arrow;
  QPointer<QWidget> m_prefix;
  QList<QWidget*> m_tags;
  int m_tagsHeight = 0;
  qreal m_verticalAlignment = 0.0;
};

// The field's functions, inline with its declaration: both dropdowns build on it.

inline DropdownFieldBox::DropdownFieldBox(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("dropdownField"));
  setReadOnly(true);
  setCursor(Qt::PointingHandCursor);
  setContextMenuPolicy(Qt::NoContextMenu);
  m_arrow = new QToolButton(this);
  m_arrow->setObjectName(QStringLiteral("dropdownArrow"));
  m_arrow->setFocusPolicy(Qt::NoFocus);
  m_arrow->setCursor(Qt::PointingHandCursor);
  m_arrow->setArrowType(Qt::DownArrow);
  connect(m_arrow, &QToolButton::clicked, this, [this] { tapped(); });
}

inline void DropdownFieldBox::setArrow(const QString& glyph, const QFont& font, const QColor& color) {
  m_arrow->setArrowType(glyph.isEmpty() ? Qt::DownArrow : Qt::NoArrow);
  m_arrow->setText(glyph);
  if (font.resolveMask() != 0) m_arrow->setFont(font);
  const QString ink =
      color.isValid() ? QStringLiteral(" color: %1;").arg(color.name(QColor::HexArgb)) : QString();
  m_arrow->setStyleSheet(
      QStringLiteral("QToolButton { border: none; background: transparent; padding: 0px;%1 }").arg(ink));
  layoutChildren();
}

inline void DropdownFieldBox::setPrefix(QWidget* prefix) {
  delete m_prefix;
  m_prefix = prefix;
  if (prefix) {
    prefix->setParent(this);
    setShownWithParent(prefix, true);
  }
  layoutChildren();
}

inline void DropdownFieldBox::setTags(const QList<QWidget*>& tags) {
  m_tags = tags;
  for (QWidget* tag : tags) setShownWithParent(tag, true);
  layoutChildren();
}

inline void DropdownFieldBox::setVerticalAlignment(qreal alignment) {
  m_verticalAlignment = qBound(-1.0, alignment, 1.0);
  layoutChildren();
}

inline void DropdownFieldBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QLineEdit::mousePressEvent(event);
  event->accept();
  tapped();
}
inline void DropdownFieldBox::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
inline void DropdownFieldBox::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

inline void DropdownFieldBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_F4:
      event->accept();
      tapped();
      return;
    default:
      QLineEdit::keyPressEvent(event);
  }
}

// The shown choice is never selected, whatever brought the focus.
inline void DropdownFieldBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  deselect();
}

inline void DropdownFieldBox::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  layoutChildren();
}

inline void DropdownFieldBox::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) layoutChildren();
}

inline QSize DropdownFieldBox::grown(QSize size) const {
  // The line edit's own frame and padding around the rows of tags.
  if (m_tagsHeight > 0)
    size.setHeight(qMax(size.height(), m_tagsHeight + size.height() - fontMetrics().height()));
  return size;
}

inline void DropdownFieldBox::layoutChildren() {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
  int left = 0;
  if (m_prefix) {
    const QSize size = m_prefix->sizeHint();
    m_prefix->setGeometry(area.left(), area.center().y() - size.height() / 2 + 1, size.width(),
                          size.height());
    left = size.width() + 6;
  }
  // A glyph's arrow takes the glyph's own room: a tool button's size hint would add the style's
  // margins around its text, taken from the shown choice.
  const QSize arrow = m_arrow->text().isEmpty()
                          ? m_arrow->sizeHint()
                          : QSize(m_arrow->fontMetrics().horizontalAdvance(m_arrow->text()) + 4,
                                  m_arrow->fontMetrics().height());
  m_arrow->setGeometry(area.right() - arrow.width() + 1, area.center().y() - arrow.height() / 2 + 1,
                       arrow.width(), arrow.height());
  const int right = arrow.width() + 4;
  const QMargins margins(left, 0, right, 0);
  if (textMargins() != margins) setTextMargins(margins);
  layoutTags(area.adjusted(left, 0, -right, 0));
}

inline void DropdownFieldBox::layoutTags(const QRect& area) {
  const int spacing = 4;
  QList<QRect> places;
  int x = 0, y = 0, lineHeight = 0;
  for (QWidget* tag : std::as_const(m_tags)) {
    const QSize size = tag->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
    if (x > 0 && x + size.width() > area.width()) {
      x = 0;
      y += lineHeight + spacing;
      lineHeight = 0;
    }
    places << QRect(QPoint(x, y), size);
    x += size.width() + spacing;
    lineHeight = qMax(lineHeight, size.height());
  }
  const int height = m_tags.isEmpty() ? 0 : y + lineHeight;
  const int top = area.top() + qMax(0, qRound((area.height() - height) * (1 + m_verticalAlignment) / 2));
  for (qsizetype i = 0; i < m_tags.size(); ++i)
    m_tags[i]->setGeometry(places[i].translated(area.left(), top));
  if (height != m_tagsHeight) {
    m_tagsHeight = height;
    updateGeometry();
  }
}

// What the two searchable dropdowns share: the closed field (label above, hint, shown
// choice, arrow, optional prefix, a message under it) and a menu that opens under it as an overlay
// of the window: a child of the window's top-level widget, raised over everything, with a
// transparent barrier behind it that closes it on a tap outside; Escape closes it too.
//
// The menu lists the fixed items followed by what the loader returns. The loader is asked once per
// opening, with the search text of that moment (the search box starts empty at every opening); a
// waiting view shows while it runs and a failure view when it throws. A change of the search text
// restarts the search timer (1 s unless set); when it fires, the rows narrow to the items whose text
// form, lower-cased, contains the search text lower-cased, or else whose label does. An empty
// search keeps all; no match shows the empty view.
//
// Object names: "dropdownField" (the closed field), "dropdownArrow", "dropdownLabel",
// "dropdownError", "dropdownMenu", "dropdownBarrier", "dropdownHeading", "dropdownSearchLabel",
// "dropdownSearch", "dropdownSearchTimer", "dropdownList", "dropdownLoading", "dropdownFailure",
// "dropdownEmpty" (the last three hold the views built by their factories), "dropdownOk", and in
// the multiple choice's field "dropdownTag" with its "dropdownTagText" and "dropdownTagClose".
class SearchableDropdownBase : public QWidget {
  Q_OBJECT
 public:
  enum class MenuState { Closed, Loading, List, Empty, Failure };
  Q_ENUM(MenuState)

  ~SearchableDropdownBase() override;

  // What the menu lists and how. Changes take effect at the next opening.
  void setItems(const QVariantList& items) { m_items = items; }
  const QVariantList& items() const { return m_items; }
  void setLoader(DropdownLoader loader) { m_loader = std::move(loader); }
  void setItemLabel(DropdownItemLabel label);
  void setItemView(DropdownItemView view);
  void setEmptyView(DropdownEmptyView view) { m_emptyView = std::move(view); }
  void setFailureView(DropdownFailureView view) { m_failureView = std::move(view); }
  void setWaitingView(DropdownWaitingView view) { m_waitingView = std::move(view); }
  void setSearchable(bool searchable);
  bool isSearchable() const { return m_searchable; }
  // The quiet time after the last change of the search text before the rows narrow.
  void setSearchDelay(int milliseconds);
  int searchDelay() const { return m_searchTimer.interval(); }

  void setHint(const QString& hint);
  void setLabel(const QString& label);
  void setSearchHint(const QString& hint);
  void setSearchLabel(const QString& label);
  // Shown at the start of the field; the dropdown takes it over.
  void setPrefixWidget(QWidget* widget) { m_field->setPrefix(widget); }
  void setLooks(const DropdownLooks& looks);
  const DropdownLooks& looks() const { return m_looks; }
  // A message under the field, with the field's outline in the error colour (the property
  // "validationError" of the field, for the style sheet); an empty message shows the outline only.
  void setErrorText(const QString& message) { showError(true, message); }
  void clearError() { showError(false, QString()); }
  bool hasError() const { return m_hasError; }
  QString errorText() const { return m_errorText; }

  // The item label when one is set, else the item's text form.
  QString labelFor(const QVariant& item) const;

  void openMenu();
  void closeMenu();
  bool isMenuOpen() const { return m_open; }
  // True while the opening animation runs.
  bool isMenuOpening() const { return m_reveal.state() == QAbstractAnimation::Running; }
  MenuState menuState() const { return m_open ? m_state : MenuState::Closed; }
  // The menu (null before the first opening) and the closed field.
  QWidget* menu() const { return m_menu; }
  QLineEdit* field() const { return m_field; }
  // The items of the rows, in their order, and the model behind them.
  QVariantList shownItems() const;
  ItemListModel* listModel() const { return m_model; }
  QString searchText() const;
  // What the search timer does when it fires: narrows the rows to the search text.
  void filterNow();
  // A tap on a row of the open menu, as the user makes it. False when no such row is shown.
  bool tapRow(int row);
  bool tapItem(const QVariant& item);

 signals:
  // Before the menu is built up for an opening: the moment to refresh the looks.
  void aboutToOpen();
  void menuOpened();
  void menuClosed();
  void searchTextChanged(const QString& text);

 protected:
  explicit SearchableDropdownBase(bool multiple, QWidget* parent = nullptr);

  // A tap on the row of the item at `sourceIndex` of the whole list.
  virtual void rowTapped(int sourceIndex) = 0;
  // The whole list has just been put into the model.
  virtual void listReplaced() {}
  // The bottom of the menu, when there is one.
  virtual QWidget* buildFooter() { return nullptr; }
  virtual QString heading() const { return {}; }
  // Shows the choice (and the hint) in the closed field again.
  virtual void refreshField() {}
  const QString& hint() const { return m_hint; }
  ItemListModel* model() const { return m_model; }
  DropdownFieldBox* fieldBox() const { return m_field; }
  void relayoutMenu();

  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  static QCoro::Task<> runLoad(QPointer<SearchableDropdownBase> self, quint64 generation,
                               DropdownLoader loader, QString search);
  void finishLoad(quint64 generation, const QVariantList& loaded, bool failed, const QString& failure);
  void showError(bool invalid, const QString& message);
  void buildMenu();
  void applyMenuLooks();
  void showPage(MenuState state, QWidget* view);
  void fillList(const QVariantList& all);
  int bodyHeight() const;

  bool m_multiple;
  QVariantList m_items;
  DropdownLoader m_loader;
  DropdownItemLabel m_itemLabel;
  DropdownItemView m_itemView;
  DropdownEmptyView m_emptyView;
  DropdownFailureView m_failureView;
  DropdownWaitingView m_waitingView;
  bool m_searchable = false;
  QString m_hint;
  QString m_searchHint;
  QString m_searchLabel;
  QString m_errorText;
  bool m_hasError = false;
  DropdownLooks m_looks;

  QLabel* m_label;
  DropdownFieldBox* m_field;
  QLabel* m_error;
  ItemListModel* m_model;

  // The overlay, built at the first opening; it lives in the window, not in this widget.
  QPointer<QWidget> m_barrier;
  QPointer<QWidget> m_menu;
  QWidget* m_content = nullptr;
  QLabel* m_headingLabel = nullptr;
  QLabel* m_searchTitle = nullptr;
  QLineEdit* m_search = nullptr;
  QStackedWidget* m_pages = nullptr;
  ItemListView* m_list = nullptr;
  QWidget* m_footer = nullptr;

  QTimer m_searchTimer;
  QVariantAnimation m_reveal;
  qreal m_progress = 1.0;
  bool m_open = false;
  MenuState m_state = MenuState::List;
  quint64 m_generation = 0;
};

// One choice: choosing a row closes the menu, shows the item in the field and reports it.
class SearchableDropdown : public SearchableDropdownBase {
  Q_OBJECT
 public:
  explicit SearchableDropdown(QWidget* parent = nullptr);

  // The item shown in the field; invalid while none is chosen.
  QVariant selectedItem() const { return m_selected; }
  void setSelectedItem(const QVariant& item);

 signals:
  void itemChosen(const QVariant& item);

 protected:
  void rowTapped(int sourceIndex) override;
  void listReplaced() override;
  void refreshField() override;

 private:
  QVariant m_selected;
};

// Several choices: the chosen items are tags in the field, each with a close button that removes
// it. The menu has a heading, a check box per row (the chosen items ticked at each opening) and an
// OK button that closes it and reports the choice in the order it was made: the items chosen
// before, as they were and less those unticked, then those ticked now in the order they were
// ticked. The order of the choice can mean something (whom to tell first), so the list's order
// never replaces it.
class SearchableMultiDropdown : public SearchableDropdownBase {
  Q_OBJECT
 public:
  explicit SearchableMultiDropdown(QWidget* parent = nullptr);

  QVariantList selectedItems() const { return m_selected; }
  void setSelectedItems(const QVariantList& items);
  void setHeading(const QString& heading);
  void setOkText(const QString& text);
  // The ticked items of the open menu, in the order of the list.
  QVariantList tickedItems() const { return model()->tickedItems(); }
  // The ticked items of the open menu in the order they were chosen (what OK reports).
  QVariantList chosenItems() const;
  // What the OK button does.
  void confirm();

 signals:
  // The OK button, or a tag's close button; with the whole new choice.
  void selectionChanged(const QVariantList& items);

 protected:
  void rowTapped(int sourceIndex) override;
  void listReplaced() override;
  QWidget* buildFooter() override;
  QString heading() const override { return m_heading; }
  void refreshField() override;

 private:
  void removeTag(int index);
  QVariantList m_selected;
  QVariantList m_order;  // the open menu's choice, in the order it was made
  QString m_heading;
  QString m_okText = QStringLiteral("OK");
  QPointer<QPushButton> m_ok;
};

}  // namespace platform
