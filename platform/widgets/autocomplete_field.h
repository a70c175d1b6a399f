#pragma once

#include "platform/widgets/item_list.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QScrollArea;
class TextController;

namespace platform {

class AutocompleteEditor;

// A text field that offers suggestions for what is typed, in a panel under it.
//
// The text is the controller's, both ways. Only typing asks for suggestions: the debounce time after
// the last typed change, the source is asked with the text as it stands (never trimmed; the source
// decides what spaces mean, and an emptied field asks with the empty text: what it matches is the
// source's to say). A text the controller is given (a choice written back, a reset) shows in the
// field, asks nothing and closes the panel, dropping a search still waiting or running.
//
// The panel is an overlay inside the window (a child of the window's top-level widget, raised over
// the page), under the field at its width, as high as its content up to a limit, then scrolling; over
// the field instead when the window has more room there. Behind it, over the whole window except the
// field, lies a barrier: a click on it closes the panel and goes no further, so the page under it
// stays still (the panel could not follow a page that scrolls), while the field itself stays usable.
// Escape closes the panel, as does the focus leaving for a widget outside field and panel, and the
// field being hidden or deleted. The focus stays in the field while the panel is open: Down and Up
// (and Page Down, Page Up) move a highlight over the rows (from nothing, Down takes the first and Up
// the last; the ends hold), Enter chooses the highlighted row, and with nothing highlighted Enter is
// left to the form. The pointer highlights the row under it.
//
// Panel states: closed -> waiting (the source runs) -> list | empty | error; a newer search sends it
// back to waiting; only the latest search's answer is shown. A source that answers without
// suspending goes straight to its answer, with no waiting page between. The widget never filters: the rows
// are the whole of the source's answer in its order, in the lazily drawn list the dropdowns use
// (ItemListView), so every match is reachable and only the rows on screen are ever drawn.
//
// Object names: "autocompleteField", "autocompleteEditor", "autocompletePanel", its list
// "autocompleteList" (an ItemListView; its model holds the answer), the pages in "autocompleteScroll":
// "autocompleteWaiting", "autocompleteEmpty" and "autocompleteError" (holding the views built by
// their factories), the list's heading "autocompleteHeading", and "autocompleteBarrier".
class AutocompleteField : public QWidget {
  Q_OBJECT
 public:
  using Source = std::function<QCoro::Task<QVariantList>(QString query)>;
  // An answer read a row at a time: a source over a large cache hands its matches over as they lie
  // there, so the pause costs the same however many match.
  using RowSource = std::function<QCoro::Task<SharedRows>(QString query)>;
  using ItemView = std::function<QWidget*(const QVariant& item)>;
  using ItemLabel = std::function<QString(const QVariant& item)>;
  using WaitingView = std::function<QWidget*()>;
  using EmptyView = std::function<QWidget*(const QString& query)>;
  using ErrorView = std::function<QWidget*(const QString& message)>;

  // The panel's height at most, before it scrolls.
  static constexpr int kMaxPanelHeight = 300;

  // Without a controller the field keeps a text controller of its own.
  explicit AutocompleteField(TextController* controller = nullptr, QWidget* parent = nullptr);
  ~AutocompleteField() override;

  TextController* controller() const { return m_controller; }
  QLineEdit* editor() const;

  void setHint(const QString& hint);
  QString hint() const;
  void setAlignment(Qt::Alignment alignment);
  Qt::Alignment alignment() const;
  // Shown inside the field's outline, before and after the text; the field takes the widget over.
  // The one it replaces is deleted; nullptr only removes.
  void setPrefix(QWidget* prefix);
  void setSuffix(QWidget* suffix);
  QWidget* prefix() const;
  QWidget* suffix() const;

  // Each search holds its own copy of the function until it ends, so the captures of a coroutine
  // lambda live as long as its call, whatever becomes of the field.
  void setSource(Source source);
  void setRowSource(RowSource source) { m_source = std::move(source); }
  void setDebounceMs(int milliseconds);
  int debounceMs() const { return m_debounce.interval(); }
  // Factories of what the panel shows; each is called for each showing, and the panel owns what it
  // returns. Without one (or when it returns nullptr or throws): a row is the item's text form, the
  // waiting view a small spinner, the empty view "No results" and the error view the message.
  // Clicks inside the empty and error views reach their own buttons. A row view is drawn as a
  // picture (it takes no input), every row as high as the first.
  void setItemView(ItemView view) { m_itemView = std::move(view); }
  // The text of a row: its tooltip and, without a row view, the row itself. Default: the item's
  // text form.
  void setItemLabel(ItemLabel label) { m_itemLabel = std::move(label); }
  void setWaitingView(WaitingView view) { m_waitingView = std::move(view); }
  void setEmptyView(EmptyView view) { m_emptyView = std::move(view); }
  void setErrorView(ErrorView view) { m_errorView = std::move(view); }
  // A bold line over the rows while they show ("Do you mean?"); none when empty.
  void setListHeading(const QString& heading);

  // Also drops a search waiting for its debounce or still running; the next keystroke asks again.
  void closeSuggestions();
  bool suggestionsOpen() const { return m_open; }
  // Null until the panel first opens.
  QWidget* panel() const { return m_panel; }
  // The suggestions of the latest answer, in its order (empty unless the list shows).
  ItemListModel* suggestions() const { return m_model; }
  // The list of the panel; null until the panel first opens.
  ItemListView* suggestionList() const { return m_list; }

 signals:
  // A row was clicked, or Enter pressed on the highlighted one; the panel has closed. The field does
  // not change its text: the receiver writes what it wants through the controller.
  void chosen(const QVariant& item);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  enum class Page { Waiting, List, Empty, Error };

  static QCoro::Task<> runSearch(QPointer<AutocompleteField> self, quint64 generation, RowSource source,
                                 QString query);
  void typed(const QString& text);
  void fromController(const QString& text);
  void askNow();
  void answer(quint64 generation, const QString& query, const SharedRows& items, bool failed,
              const QString& failure);
  bool openPanel();
  void buildPanel(QWidget* top);
  void applyPanelLooks();
  void showPage(Page page, QWidget* content);
  QWidget* holder(const char* name, QWidget* view, Qt::Alignment alignment);
  void showList(const SharedRows& items);
  ItemRowView rowView() const;
  void relayout();
  void moveHighlight(int step);
  void choose(int row);
  bool handleKey(QObject* watched, QKeyEvent* event);
  void focusMoved(QWidget* now);

  QPointer<TextController> m_controller;
  AutocompleteEditor* m_editor;
  RowSource m_source;
  ItemView m_itemView;
  ItemLabel m_itemLabel;
  WaitingView m_waitingView;
  EmptyView m_emptyView;
  ErrorView m_errorView;
  QTimer m_debounce;

  // The overlay lives in the window, not in this widget; built at the first opening.
  QPointer<QWidget> m_barrier;
  QPointer<QWidget> m_panel;
  QScrollArea* m_scroll = nullptr;
  ItemListModel* m_model = nullptr;
  ItemListView* m_list = nullptr;
  QLabel* m_heading = nullptr;
  QString m_headingText;
  Page m_page = Page::Waiting;
  bool m_open = false;
  quint64 m_generation = 0;  // of the latest search; an answer of another one is dropped
  quint64 m_answered = 0;    // the latest search that has had its answer shown
  QMetaObject::Connection m_focusWatch;
};

}  // namespace platform
