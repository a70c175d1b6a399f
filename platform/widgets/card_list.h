#pragma once

#include "platform/widgets/focus_place.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace platform {

// A list of records shown as cards, one under the other, drawn lazily: only the cards in view and
// about a page of them each way exist. A card in view is built when its row comes into view; the
// cards ahead of the view, up to a page each way (and at most a few), are built in idle turns, one
// a turn, so that a page step or a turn of the wheel only moves cards already made. A card is
// measured once per width, kept while it stays in that band and retired when it leaves it, so a
// list of any length opens, scrolls and updates at the cost of the few cards around the view.
//
// The rows say, for each record: its identity (which stays with the record through every update:
// its id), what its card shows now (a change builds that card again) and how to build the card.
// Handing over a new state of the list (setRows) keeps every card whose record is still there and
// shows the same, builds again only the cards in view whose key changed, and keeps the first record
// in view that is still there where it was on screen; a list that was at its top stays at its top,
// and a new selection (another search or filter) starts at the top of its results. Rows may differ in
// height: a row not yet measured counts as high as the measured ones are on average, and the view
// keeps what it shows in place while the estimates give way to measures.
//
// The keyboard reaches every card: Tab and Shift+Tab go through the controls of the cards in row
// order, building and scrolling to the next card as they go, and leave the list after the last
// (or before the first); a card with no control of its own takes the focus itself. Up and Down
// move to the card above or below, Page Up and Page Down, Home and End scroll. A card that gets the
// focus is scrolled into view. When a card is built again, the focus that was in it goes to the
// same control of the new card (by object name, else by place); when its record goes, to the card
// that takes its row. The focus never passes through another card meanwhile, so nothing scrolls.
class CardList : public QAbstractScrollArea {
  Q_OBJECT
 public:
  struct Rows {
    int count = 0;
    std::function<QString(int row)> id;
    std::function<QString(int row)> key;
    std::function<QWidget*(int row)> build;
    // What the rows are a selection of (the search text and filters that chose them): when it
    // differs from the last one handed over, the list shows its results from the top. Within one
    // selection, a change or a deletion keeps the cards around it where they are on screen.
    QString selection;
    // The id reads the record alone and may run on any thread (the rows cardRows makes): a long
    // list then makes its ids, and what they change, on a worker, and takes the result a few
    // turns later, showing the rows it had meanwhile.
    bool idsOnAnyThread = false;
  };

  explicit CardList(QWidget* parent = nullptr);
  ~CardList() override;

  // The list as it is now. A long list whose ids may be made on any thread takes them once they are
  // made on a worker (hasRowsToBuild() holds until then); any other is taken here and now.
  void setRows(Rows rows);
  // The space between cards, and around them.
  void setSpacing(int spacing);
  void setContentMargins(const QMargins& margins);
  // A widget after the last card (a "Load More" button), scrolled with the cards; the list takes
  // it. Null removes the one there is.
  void setFooter(QWidget* footer);
  QWidget* footer() const { return m_footer; }
  // Shown as part of a page that scrolls (the nearest scroll area around it), rather than
  // scrolling by itself: the list is then as high as all its rows, and builds the cards of the rows
  // in sight of the page.
  void setScrollsWithPage(bool withPage);

  int count() const { return m_rows.count; }
  // The card of `row` when it is built, else null.
  QWidget* cardAt(int row) const;
  // The row whose card holds `widget`, -1 for none.
  int rowOf(const QWidget* widget) const;
  // The cards built, in row order.
  QList<QWidget*> cards() const;
  // Scrolls so that `row` shows whole (or its top, when it is higher than the view) and returns its
  // card.
  QWidget* showRow(int row);
  // The record id of `row` ("" when out of range), and the row of a record id (-1 for none).
  QString recordAt(int row) const;
  int rowOfRecord(const QString& id) const;
  // The card of the record `id`, built and scrolled into view when it is not; null when the list
  // has no such record.
  QWidget* showRecord(const QString& id);
  // The rows at least partly in view.
  std::pair<int, int> rowsInView() const;
  // True while rows handed over wait for their ids, or rows in view or ahead of it for their cards
  // (built over the next turns).
  bool hasRowsToBuild() const { return m_unbuiltShown || m_keysPending || m_handingOver || m_nextAhead >= 0; }
  // How many cards have been built since the list was made (a measure of the work done).
  int buildCount() const { return m_buildCount; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Ids = std::shared_ptr<const std::vector<QString>>;
  // What a new state of the rows makes of their ids, against the ids the list shows (`previous`):
  // the work that grows with the count, done on a worker for a long list.
  struct HandOver {
    Ids ids;                   // one per row; a repeated id told apart by its place among its kind
    bool sameRecords = false;  // the same ids in the same order: nothing below is made
    QHash<QString, int> rowOfId;
    std::vector<int> formerRow;  // the row each row's record had before, -1 for a new one
  };
  static HandOver prepare(const Rows& rows, const Ids& previous);
  void takeRows(Rows rows, HandOver made);
  void prepareAway(Rows rows);
  struct Built {
    QPointer<QWidget> widget;
    QString key;
    int measuredAt = -1;  // the width the card was measured at, -1 when it must be measured again
    // The control the focus was on when the card was built again without it (an "Approve" become a
    // spinner): it gets the focus back when a later build has it again, unless the focus moved on.
    QString focusWanted;
    QPointer<QWidget> standIn;  // what took the focus in its stead
  };
  // A record in view before a new state of the rows, and how far below the view's top it was.
  struct Anchor {
    QString id;
    int offset = 0;
  };

  int cardWidth() const;
  int rowHeight(int row) const;  // measured, else the estimate
  void refreshTops();
  int top(int row) const { return m_tops[size_t(row)]; }
  int contentHeight() const;
  int footerHeight(int width) const;
  int rowAt(int y) const;  // the row whose band holds y, clamped to the rows there are
  bool measure(int row, QWidget* card, int width);  // true when the height the layout used changed
  QWidget* ensureBuilt(int row);
  QWidget* buildCard(int row, const QString& key);
  void retire(QWidget* card);
  void relayout();
  void scheduleRelayout();
  void placeInFocusChain();
  void putCardsInRowOrder();
  // Builds again the cards whose rows show something else now; past the turn's budget (unless
  // `whole`) the rest keep what they showed until a next turn.
  void refreshKeys(bool whole = false);
  void captureAnchors(const QString& selection);
  std::pair<int, int> applyAnchors();  // the row that keeps its place and its offset, -1 for none
  // Takes the focus out of `card` before the card goes (onto the list itself, which scrolls
  // nothing) and returns where it was: the control's name and its place among the card's controls.
  std::pair<QString, int> parkFocus(QWidget* card);
  QWidget* sameControl(QWidget* card, const QString& name, int index) const;
  QWidget* firstFocusable(QWidget* card) const;
  QWidget* lastFocusable(QWidget* card) const;
  QList<QWidget*> focusablesOf(QWidget* card) const;
  bool focusRow(int row, bool first);
  void ensureVisibleWidget(QWidget* widget);
  QAbstractScrollArea* pageArea();
  QRect seenRect() const;
  QList<QRect> unbuiltPlaces() const;  // where the rows in sight still without a card lie
  void scrollBy(int delta);
  void onFocusChanged(QWidget* old, QWidget* now);
  void buildAhead();
  // The rows in view still to build, and the cards to build again, in a turn that has room for them.
  void continueBuilding();
  bool turnHasRoom();
  bool resizedFromOutside(const QResizeEvent& event) const;

  Rows m_rows;
  Ids m_ids;                   // the record id of each row
  std::vector<int> m_heights;  // of each row as last measured (at whatever width), -1 while never
  int m_handOverCount = 0;     // a hand-over made on a worker is taken only if none came after it
  bool m_handingOver = false;
  std::vector<int> m_tops;  // m_tops[r]: the top of row r; m_tops[count]: the end of the last row
  bool m_topsDirty = true;
  qint64 m_measuredSum = 0;
  int m_measuredCount = 0;
  std::map<int, Built> m_built;  // by row
  QPointer<QWidget> m_footer;
  QWidget* m_chainAnchor = nullptr;
  int m_spacing = 6;
  QMargins m_margins;
  int m_buildCount = 0;
  bool m_inLayout = false;
  bool m_relayoutQueued = false;
  bool m_redirectingFocus = false;
  bool m_chainDirty = false;
  // Where the view goes once the rows are laid out again after setRows.
  bool m_toTop = false;
  bool m_anchorPending = false;
  std::vector<Anchor> m_anchors;  // in row order; the first still there holds its place
  QString m_selection;
  QHash<QString, int> m_rowOfId;
  QPointer<QWidget> m_focusAfterLayout;
  int m_footerFocusRow = -1;  // the footer had the focus when it went: the first row after it then
  bool m_scrollsWithPage = false;
  int m_mustBuild = -1;         // a row whose card is wanted now, whatever the turn's budget
  int m_aheadRow = -1;          // the row whose card the idle step builds now
  int m_nextAhead = -1;         // the row ahead of the view whose card the next idle step builds
  bool m_aheadUpFirst = false;  // the rows last went up: the rows above are built ahead first
  int m_lastSeenTop = 0;
  QTimer m_aheadStep;
  QTimer m_continueStep;        // the next turn's share of the cards in view
  bool m_unbuiltShown = false;  // rows in view wait for their cards: placeholders are drawn
  bool m_showWhole = false;     // the next layout builds every row in view, whatever the budget
  int m_turnsWaited = 0;
  quint64 m_turnWaited = 0;  // the last turn counted in m_turnsWaited
  bool m_forceOne = false;   // work kept waiting too many turns: the next layout builds a card anyway
  double m_cardMs = 0;       // what building and measuring a card has been costing, on average
  double m_showMs = 0;       // and what showing it then costs (its labels cut to their width)
  // What a card costs the turn it is built in, shown with it.
  double cardCostMs() const { return m_cardMs + m_showMs; }
  bool m_keysPending = false;  // built cards still show what their rows showed before
  QPointer<QAbstractScrollArea> m_pageArea;
  // Hidden with the focus (while it reloads), the list takes it back when it shows again.
  void takeBackLostFocus();
  FocusKeeper m_hiddenFocus;
};

// The rows of a list of records. The list reads a copy of the records (shared with the caller's until
// either changes), so what it shows holds until the next setRows whatever becomes of the caller's
// list meanwhile. `id` must read the record alone: for a long list it runs on a worker, and the
// rows a long list lets go of are freed on one (`key` and `build` hold values, pointers and
// QPointers, nothing that must be destroyed on the UI thread).
template <class T, class Id, class Key, class Build>
CardList::Rows cardRows(QList<T> records, Id id, Key key, Build build) {
  auto shown = std::make_shared<const QList<T>>(std::move(records));
  CardList::Rows rows{int(shown->size()), [shown, id](int row) -> QString { return id(shown->at(row)); },
                      [shown, key](int row) -> QString { return key(shown->at(row)); },
                      [shown, build](int row) -> QWidget* { return build(shown->at(row)); }};
  rows.idsOnAnyThread = true;
  return rows;
}

}  // namespace platform
