#include "platform/widgets/card_list.h"

#include "platform/tasks/long_lists.h"
#include "platform/tasks/on_worker.h"
#include "platform/tasks/release_in_background.h"
#include "platform/tasks/step_trace.h"
#include "platform/tasks/turn_clock.h"
#include "platform/widgets/focus_place.h"
#include "platform/widgets/network_image.h"
#include "platform/widgets/widget_care.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLoggingCategory>
#include <QPainter>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcCardList, "velmora.cardlist")

namespace platform {

namespace {
// Before anything is measured, a row counts this high.
constexpr int kFirstEstimate = 120;
// The cards built in one turn of the event loop stop once the turn has run this long, whatever
// else it ran (a hand-over, a timer and a layout request that fall in one turn share it): the rest
// follow in the next turns, drawn as placeholders meanwhile, so that the turn and its paint fit in
// half a frame. The cards built ahead of the view wait for a turn with room for them.
constexpr double kBuildBudgetMs = 2.5;
// How soon the next turn's cards are built: long enough for the loop to wait in between (a
// zero-time timer would keep it from ever waiting, and input from being read).
constexpr int kNextBuildMs = 1;
// How many turns short of room that work waits at most before it runs anyway.
constexpr int kMostTurnsWaited = 8;
// A turn that has run less than this has done nothing else yet: it has room for one card, whatever
// the card costs.
constexpr double kTurnJustBegunMs = 1;
// The most cards built ahead on each side of the view (a page of them, unless they are small), and
// how many past those are kept a while rather than freed.
constexpr int kMostAhead = 10;
constexpr int kKeptPast = 2;
// How many records before and after the view stand in for the records in view when those go.
constexpr int kAnchorsAround = 16;
// From this many rows on, rows whose ids may be made on any thread have them made on a worker:
// at about two microseconds a row, fewer fit in a frame on the UI thread.
constexpr int kRowsMadeAway = kLongListRows;

bool takesTab(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled();
}

bool within(const QWidget* widget, const QWidget* ancestor) {
  return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}
}  // namespace

CardList::CardList(QWidget* parent)
    : QAbstractScrollArea(parent), m_ids(std::make_shared<const std::vector<QString>>()) {
  setObjectName(QStringLiteral("cardList"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAutoFillBackground(false);
  viewport()->setBackgroundRole(QPalette::Window);
  // The place of the cards in the window's Tab order: right here, whenever they are built.
  m_chainAnchor = new QWidget(this);
  m_chainAnchor->setObjectName(QStringLiteral("cardListTabPlace"));
  m_chainAnchor->setFocusPolicy(Qt::ClickFocus);  // in the chain, never a Tab stop
  m_chainAnchor->setFixedSize(0, 0);
  m_chainAnchor->hide();
  verticalScrollBar()->setSingleStep(30);
  connect(qApp, &QApplication::focusChanged, this, &CardList::onFocusChanged);
  // One card a turn, in the turns the loop has nothing else to do: a zero-time timer, which the
  // next turn's input and paint go before.
  m_aheadStep.setSingleShot(true);
  m_aheadStep.setInterval(0);
  connect(&m_aheadStep, &QTimer::timeout, this, &CardList::buildAhead);
  m_continueStep.setSingleShot(true);
  m_continueStep.setInterval(kNextBuildMs);
  connect(&m_continueStep, &QTimer::timeout, this, &CardList::continueBuilding);
}

// A long list holds a copy of its records, an id per row and their index: they are freed on a worker,
// not in the turn that takes the user off the page.
CardList::~CardList() {
  releaseInBackground(std::exchange(m_rows, Rows()), std::exchange(m_ids, Ids()),
                      std::exchange(m_rowOfId, {}), std::exchange(m_heights, {}), std::exchange(m_tops, {}));
}

void CardList::setSpacing(int spacing) {
  m_spacing = qMax(0, spacing);
  m_topsDirty = true;
  scheduleRelayout();
}

void CardList::setContentMargins(const QMargins& margins) {
  m_margins = margins;
  m_topsDirty = true;
  for (auto& [row, built] : m_built) built.measuredAt = -1;
  scheduleRelayout();
}

void CardList::setFooter(QWidget* footer) {
  if (footer == m_footer) return;
  // The footer pressed ("Load More") gives way to another (a spinner while the page loads): the
  // focus waits on the list, not on the next control of the window, for the footer's control to
  // come back, or else for the first of the cards that came meanwhile.
  if (m_footer && within(QApplication::focusWidget(), m_footer)) {
    parkFocus(m_footer);
    m_footerFocusRow = m_rows.count;
  }
  if (m_footer) platform::retire(m_footer);
  m_footer = footer;
  if (footer) footer->setParent(viewport());
  m_chainDirty = true;
  if (m_footerFocusRow >= 0 && QApplication::focusWidget() != this) m_footerFocusRow = -1;  // moved on
  if (m_footerFocusRow >= 0) {
    if (QWidget* control = footer ? firstFocusable(footer) : nullptr) {
      m_focusAfterLayout = control;
      m_footerFocusRow = -1;
    } else if (!footer && m_rows.count > 0) {
      m_focusAfterLayout = firstFocusable(showRow(qMin(m_footerFocusRow, m_rows.count - 1)));
      m_footerFocusRow = -1;
    }
  }
  relayout();
}

void CardList::setRows(Rows rows) {
  // Whatever was being made on a worker gives way to these rows.
  ++m_handOverCount;
  m_handingOver = false;
  if (rows.idsOnAnyThread && rows.count >= kRowsMadeAway) {
    prepareAway(std::move(rows));
    return;
  }
  HandOver made;
  {
    const StepTrace step("card list: make the ids");
    made = prepare(rows, m_ids);
  }
  takeRows(std::move(rows), std::move(made));
}

CardList::HandOver CardList::prepare(const Rows& rows, const Ids& previous) {
  const int n = qMax(0, rows.count);
  auto ids = std::make_shared<std::vector<QString>>(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) (*ids)[size_t(i)] = rows.id ? rows.id(i) : QString::number(i);
  // Two records of one id are still two rows: the later ones are told apart by their place among
  // those of their id.
  {
    QHash<QString, int> seen;
    seen.reserve(n);
    for (QString& id : *ids) {
      const int times = seen[id]++;
      if (times > 0) id += u'\x1f' + QString::number(times);
    }
  }
  HandOver made;
  made.sameRecords = previous && *ids == *previous;
  made.ids = std::move(ids);
  if (made.sameRecords) return made;
  made.rowOfId.reserve(n);
  for (int i = 0; i < n; ++i) made.rowOfId.insert((*made.ids)[size_t(i)], i);
  made.formerRow.assign(static_cast<size_t>(n), -1);
  if (previous)
    for (size_t former = 0; former < previous->size(); ++former) {
      const auto found = made.rowOfId.constFind((*previous)[former]);
      if (found != made.rowOfId.cend()) made.formerRow[size_t(*found)] = int(former);
    }
  return made;
}

void CardList::prepareAway(Rows rows) {
  m_handingOver = true;
  // The worker reads the ids alone; the rows themselves wait here to be taken with what it made.
  std::function<HandOver()> work = [id = rows.id, count = rows.count, previous = m_ids] {
    Rows ids;
    ids.count = count;
    ids.id = id;
    return prepare(ids, previous);
  };
  const auto run = [](QPointer<CardList> list, int handOver, Rows rows,
                      std::function<HandOver()> work) -> QCoro::Task<> {
    HandOver made;
    bool failed = false;
    try {
      QCoro::Task<HandOver> making = onWorker(std::move(work));
      made = co_await std::move(making);
    } catch (const std::exception& error) {
      qCWarning(lcCardList) << "making the ids of a list failed:" << error.what();
      failed = true;
    } catch (...) {
      qCWarning(lcCardList) << "making the ids of a list failed";
      failed = true;
    }
    // Gone, or other rows came since: what was made is of no use, nor the rows it was made for,
    // which may be the last hold on tens of thousands of records.
    if (!list || list->m_handOverCount != handOver) {
      releaseInBackground(std::move(made), std::move(rows));
      co_return;
    }
    list->m_handingOver = false;
    if (failed) made = prepare(rows, list->m_ids);
    const StepTrace step("card list: take the rows made on a worker");
    list->takeRows(std::move(rows), std::move(made));
  };
  run(this, m_handOverCount, std::move(rows), std::move(work));
}

void CardList::takeRows(Rows rows, HandOver made) {
  const int n = qMax(0, rows.count);
  rows.count = n;
  const bool longList = n >= kRowsMadeAway || int(m_ids->size()) >= kRowsMadeAway;
  const bool sameRecords = made.sameRecords;
  const bool newSelection = rows.selection != m_selection;
  if (!sameRecords || newSelection) captureAnchors(rows.selection);
  m_selection = rows.selection;
  // From here on the rows are the new ones (the anchors above were read from the old ones). The old
  // ones may be the last hold on the records of a list the screen has replaced (a search's results):
  // those of a long list made by cardRows go on a worker (tens of thousands take milliseconds).
  Rows former = std::exchange(m_rows, std::move(rows));
  if (longList && former.idsOnAnyThread) releaseInBackground(std::move(former));
  if (!sameRecords) {
    // The records still there keep their measures.
    std::vector<int> heights(static_cast<size_t>(n), -1);
    m_measuredSum = 0;
    m_measuredCount = 0;
    for (int i = 0; i < n; ++i) {
      const int former = made.formerRow[size_t(i)];
      if (former < 0) continue;
      const int height = m_heights[size_t(former)];
      heights[size_t(i)] = height;
      if (height >= 0) {
        m_measuredSum += height;
        ++m_measuredCount;
      }
    }
    // The card holding the focus whose record went gives it to the card that takes its row (or
    // the last one), once that is built.
    int focusRow = -1;
    QString focusName;
    int focusIndex = -1;
    std::map<int, Built> built;
    for (auto& [row, card] : m_built) {
      const auto found = made.rowOfId.constFind((*m_ids)[size_t(row)]);
      if (found == made.rowOfId.cend()) {
        if (within(QApplication::focusWidget(), card.widget)) {
          std::tie(focusName, focusIndex) = parkFocus(card.widget);
          focusRow = row;
        }
        retire(card.widget);
      } else {
        built.emplace(*found, card);
      }
    }
    m_heights = std::move(heights);
    m_built = std::move(built);
    std::swap(m_ids, made.ids);
    std::swap(m_rowOfId, made.rowOfId);
    m_topsDirty = true;
    m_chainDirty = true;
    if (focusRow >= 0 && n > 0) {
      // The rows before it that went too move it up.
      int row = qMin(focusRow, n - 1);
      QWidget* card = ensureBuilt(row);
      m_focusAfterLayout = sameControl(card, focusName, focusIndex);
    }
  }
  // What the rows before let go of (tens of thousands of ids and their index for a long list).
  // Freeing tens of thousands of ids and the index over them takes milliseconds.
  if (longList) releaseInBackground(std::move(made));
  // A short list is handed over in the turn of setRows and shows whole what is in view then, as its
  // callers may expect of it; a long one, taken in a turn of its own a few turns later, builds its
  // cards within the turn's budget and the rest over the next turns.
  if (!longList) m_showWhole = true;
  refreshKeys(!longList);
  relayout();
}

void CardList::refreshKeys(bool whole) {
  m_keysPending = false;
  if (!m_rows.key) return;
  QElapsedTimer clock;
  clock.start();
  const QRect seen = seenRect();
  for (auto it = m_built.begin(); it != m_built.end();) {
    const int row = it->first;
    Built& built = it->second;
    const QString key = m_rows.key(row);
    if (key == built.key && built.widget) {
      ++it;
      continue;
    }
    // Past the turn's budget a card keeps what it showed until a next turn builds it again.
    if (!whole && built.widget &&
        std::max(double(clock.nsecsElapsed()) / 1e6, turnElapsedMs()) >= kBuildBudgetMs) {
      m_keysPending = true;
      ++it;
      continue;
    }
    QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = within(focused, built.widget);
    // A card ahead of the view goes, to be built again in an idle turn: an update costs the cards
    // in view alone.
    if (!hadFocus && built.widget && !built.widget->isHidden() &&
        !built.widget->geometry().intersects(seen)) {
      retire(built.widget);
      it = m_built.erase(it);
      m_chainDirty = true;
      continue;
    }
    // The card shows something else now: a new one takes its place, with the focus where it was.
    auto [focusName, focusIndex] = parkFocus(built.widget);
    // Still on the stand-in of a control the last build lacked: that control is the one wanted.
    if (hadFocus && !built.focusWanted.isEmpty() && focused == built.standIn) focusName = built.focusWanted;
    retire(built.widget);
    built.widget = buildCard(row, key);
    built.key = key;
    built.measuredAt = -1;
    built.focusWanted.clear();
    built.standIn = nullptr;
    m_chainDirty = true;
    if (hadFocus) {
      QWidget* next = sameControl(built.widget, focusName, focusIndex);
      if (!focusName.isEmpty() && next->objectName() != focusName) {
        built.focusWanted = focusName;
        built.standIn = next;
      }
      m_focusAfterLayout = next;
    }
    ++it;
  }
}

std::pair<QString, int> CardList::parkFocus(QWidget* card) {
  QWidget* focused = QApplication::focusWidget();
  if (!card || !within(focused, card)) return {QString(), -1};
  const std::pair<QString, int> place{focused->objectName(), int(focusablesOf(card).indexOf(focused))};
  // Hidden with the focus, the card would hand it to the next control in the Tab order, in the
  // next card, and the view would scroll to show that one.
  const QScopedValueRollback<bool> guard(m_redirectingFocus, true);
  setFocus(Qt::OtherFocusReason);
  return place;
}

QWidget* CardList::sameControl(QWidget* card, const QString& name, int index) const {
  const QList<QWidget*> focusables = focusablesOf(card);
  if (!name.isEmpty())
    for (QWidget* widget : focusables)
      if (widget->objectName() == name) return widget;
  if (focusables.isEmpty()) return card;
  return focusables.at(qBound(0, index, int(focusables.size()) - 1));
}

void CardList::captureAnchors(const QString& selection) {
  // Emptied for a while (a reload shows nothing until its reply), the list still goes back to the
  // records it showed before, when they come back.
  if (m_anchorPending && m_ids->empty() && selection == m_selection) return;
  m_anchors.clear();
  m_anchorPending = false;
  m_toTop = false;
  const QScrollBar* bar = verticalScrollBar();
  // Another search or filter, or a list at its top: the top of the results.
  if (selection != m_selection || m_ids->empty() || bar->value() <= 0 || m_scrollsWithPage) {
    m_toTop = true;
    return;
  }
  // The first row in view, then those above it, then the rest in view and a few after it: the
  // first of them still there after the change keeps its place on screen, so a card deleted in view
  // closes up under the cards above it and the cards above it stay where they are.
  if (m_topsDirty) refreshTops();
  const int value = bar->value();
  const int count = int(m_ids->size());
  const int first = rowAt(value);
  const int last = rowAt(value + qMax(1, viewport()->height()));
  const auto keep = [&](int row) { m_anchors.push_back({(*m_ids)[size_t(row)], value - top(row)}); };
  keep(first);
  for (int row = first - 1; row >= qMax(0, first - kAnchorsAround); --row) keep(row);
  for (int row = first + 1; row < count && row <= last + kAnchorsAround; ++row) keep(row);
  m_anchorPending = true;
  m_toTop = false;
}

std::pair<int, int> CardList::applyAnchors() {
  if (!m_anchorPending || m_rows.count == 0) return {-1, 0};
  m_anchorPending = false;
  std::pair<int, int> held{-1, 0};
  for (const Anchor& anchor : m_anchors) {
    const auto found = m_rowOfId.constFind(anchor.id);
    if (found == m_rowOfId.cend()) continue;
    held = {*found, anchor.offset};
    break;
  }
  m_anchors.clear();
  return held;
}

QWidget* CardList::cardAt(int row) const {
  const auto found = m_built.find(row);
  return found == m_built.end() ? nullptr : found->second.widget.data();
}

int CardList::rowOf(const QWidget* widget) const {
  while (widget && widget->parentWidget() != viewport()) widget = widget->parentWidget();
  if (!widget) return -1;
  for (const auto& [row, built] : m_built)
    if (built.widget == widget) return row;
  return -1;
}

QString CardList::recordAt(int row) const {
  return row >= 0 && row < int(m_ids->size()) ? (*m_ids)[size_t(row)] : QString();
}

int CardList::rowOfRecord(const QString& id) const { return m_rowOfId.value(id, -1); }

QWidget* CardList::showRecord(const QString& id) {
  const int row = rowOfRecord(id);
  return row < 0 ? nullptr : showRow(row);
}

QList<QWidget*> CardList::cards() const {
  QList<QWidget*> list;
  for (const auto& [row, built] : m_built)
    if (built.widget) list << built.widget;
  return list;
}

std::pair<int, int> CardList::rowsInView() const {
  if (m_rows.count == 0) return {0, -1};
  const int offset = m_scrollsWithPage ? 0 : verticalScrollBar()->value();
  const QRect seen = seenRect().translated(0, offset);
  const int value = seen.top();
  const int bottom = seen.top() + seen.height();
  int first = -1;
  int last = -1;
  for (const auto& [row, built] : m_built) {
    const int y = top(row);
    if (y + rowHeight(row) <= value || y >= bottom) continue;
    if (first < 0) first = row;
    last = row;
  }
  return {first, last};
}

QSize CardList::sizeHint() const { return {320, 240}; }

QSize CardList::minimumSizeHint() const { return {100, 80}; }

int CardList::cardWidth() const { return viewport()->width() - m_margins.left() - m_margins.right(); }

int CardList::rowHeight(int row) const {
  const int height = m_heights[size_t(row)];
  if (height >= 0) return height;
  return m_measuredCount > 0 ? int(m_measuredSum / m_measuredCount) : kFirstEstimate;
}

void CardList::refreshTops() {
  const int n = m_rows.count;
  m_tops.resize(size_t(n) + 1);
  int y = m_margins.top();
  for (int row = 0; row < n; ++row) {
    m_tops[size_t(row)] = y;
    y += rowHeight(row) + m_spacing;
  }
  m_tops[size_t(n)] = y;
  m_topsDirty = false;
}

int CardList::footerHeight(int width) const {
  if (!m_footer) return 0;
  const int height =
      m_footer->hasHeightForWidth() ? m_footer->heightForWidth(width) : m_footer->sizeHint().height();
  return qBound(m_footer->minimumHeight(), height, m_footer->maximumHeight());
}

int CardList::contentHeight() const {
  const int n = m_rows.count;
  int end = n > 0 ? m_tops[size_t(n)] - m_spacing : m_margins.top();
  if (m_footer) end += (n > 0 ? m_spacing : 0) + footerHeight(cardWidth());
  return end + m_margins.bottom();
}

int CardList::rowAt(int y) const {
  const int n = m_rows.count;
  if (n == 0) return 0;
  const auto begin = m_tops.begin();
  const auto found = std::upper_bound(begin, begin + n, y);
  return qBound(0, int(found - begin) - 1, n - 1);
}

bool CardList::measure(int row, QWidget* card, int width) {
  const StepTrace step("card list: measure a card");
  // Whatever the card's layout has pending is done now, so that the request it posted finds
  // nothing left to do and the card is not measured twice.
  if (QLayout* layout = card->layout()) layout->activate();
  int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
  height = qBound(card->minimumHeight(), qMax(0, height), card->maximumHeight());
  const int used = rowHeight(row);
  int& measured = m_heights[size_t(row)];
  if (measured >= 0) {
    m_measuredSum -= measured;
  } else {
    ++m_measuredCount;
  }
  measured = height;
  m_measuredSum += height;
  if (height == used) return false;
  m_topsDirty = true;
  return true;
}

QWidget* CardList::buildCard(int row, const QString&) {
  QWidget* card = nullptr;
  {
    const StepTrace step("card list: build a card");
    const LoadWhenDrawn seenOnly;  // pictures are fetched for the cards that show
    platform::guarded(lcCardList(), "building a card",
                      [&] { card = m_rows.build ? m_rows.build(row) : nullptr; });
  }
  if (!card) card = new QWidget;
  ++m_buildCount;
  const StepTrace step("card list: place and polish a card");
  card->setParent(viewport());
  // A card with nothing of its own to press still takes the focus, so that the keyboard reaches
  // every record.
  if (!takesTab(card) && focusablesOf(card).isEmpty()) card->setFocusPolicy(Qt::StrongFocus);
  card->installEventFilter(this);
  card->ensurePolished();
  return card;
}

QWidget* CardList::ensureBuilt(int row) {
  const auto found = m_built.find(row);
  if (found != m_built.end() && found->second.widget) return found->second.widget;
  Built built;
  built.key = m_rows.key ? m_rows.key(row) : QString();
  built.widget = buildCard(row, built.key);
  m_built[row] = built;
  m_chainDirty = true;
  return built.widget;
}

void CardList::retire(QWidget* card) {
  if (card) platform::retire(card);
}

void CardList::scheduleRelayout() {
  if (m_relayoutQueued) return;
  m_relayoutQueued = true;
  QMetaObject::invokeMethod(
      this, [this] { relayout(); }, Qt::QueuedConnection);
}

void CardList::relayout() {
  m_relayoutQueued = false;
  if (m_inLayout) return;
  const int width = cardWidth();
  if (!isVisible() || width <= 0) return;
  const QScopedValueRollback<bool> guard(m_inLayout, true);
  const StepTrace step("card list: lay out");
  const int n = m_rows.count;
  // What is seen of the rows: the view, or in a page that scrolls the part of the list in sight.
  const bool inPage = m_scrollsWithPage && pageArea();
  const QRect seen = seenRect();
  const int view = inPage ? seen.height() : viewport()->height();
  // Beyond what is seen, the cards of about a page each way are built ahead, in idle turns, so
  // that a page step or a turn of the wheel only moves cards already made.
  const int ahead = view;
  QScrollBar* bar = verticalScrollBar();
  int value = inPage ? 0 : bar->value();
  if (m_topsDirty) refreshTops();
  if (m_toTop || inPage) {
    value = 0;
    m_toTop = false;
  }
  // The record that keeps its place on screen through a new state of the rows, however the
  // measures of the rows around it turn out.
  const auto [heldRow, heldOffset] = inPage ? std::pair<int, int>{-1, 0} : applyAnchors();
  if (heldRow >= 0) value = top(heldRow) + heldOffset;

  // The cards of the rows in view are built now, as long as the turn's budget lasts (a row that
  // must show now is built whatever the budget); those ahead are left to the idle turns, as many as
  // fit in each.
  QElapsedTimer clock;
  clock.start();
  bool deferred = false;
  // A short list that was just handed over, shown or resized shows whole what is in view: the
  // budget is for the rows that scrolling brings. A long one, whose rows come a few turns after
  // they are handed over, builds its cards within the turn's budget then too (the page shows it
  // as its rows come, in the turn it paints itself in): the cards it has are measured again
  // whatever the budget, and the rows a resize brings into view follow over the next turns.
  const bool whole = m_showWhole && m_rows.count < kRowsMadeAway;
  m_showWhole = false;
  int aheadBelow = -1;  // the nearest rows ahead still to build, -1 for none
  int aheadAbove = -1;
  // Whether the row is seen now, or else on which side of the view it lies.
  enum class Place { Seen, Below, Above };
  // A card is not begun when what it costs would take the turn past its budget, unless nothing
  // else has had the turn yet: each turn builds at least one, so the rest always come.
  int builtHere = 0;
  const bool forced = std::exchange(m_forceOne, false);
  const auto take = [&](int row, Place place) -> bool {  // true when the row's height changed
    auto found = m_built.find(row);
    QElapsedTimer cost;
    bool fresh = false;
    if (found == m_built.end() || !found->second.widget) {
      // The row ahead that this turn was given to waits for another when the view's own rows
      // have taken the turn.
      const bool ahead = row == m_aheadRow && builtHere == 0;
      if (row != m_mustBuild && !ahead) {
        if (place != Place::Seen) {
          int& nearest = place == Place::Above ? aheadAbove : aheadBelow;
          if (nearest < 0) nearest = row;
          return false;
        }
        const double spent = std::max(double(clock.nsecsElapsed()) / 1e6, turnElapsedMs());
        const bool first = builtHere == 0 && (forced || spent < kTurnJustBegunMs);
        // The cards built so far in this pass are shown once it ends, at the turn's cost too.
        const double owed = builtHere * m_showMs;
        if (!whole && !first &&
            (spent + owed >= kBuildBudgetMs || spent + owed + cardCostMs() > kBuildBudgetMs)) {
          deferred = true;
          return false;
        }
      }
      cost.start();
      fresh = true;
      ensureBuilt(row);
      found = m_built.find(row);
    }
    Built& built = found->second;
    bool changed = false;
    if (built.measuredAt != width) {
      changed = measure(row, built.widget, width);
      built.measuredAt = width;
    }
    if (fresh) {
      ++builtHere;
      const double ms = double(cost.nsecsElapsed()) / 1e6;
      m_cardMs = m_cardMs > 0 ? 0.7 * m_cardMs + 0.3 * ms : ms;
    }
    return changed;
  };
  int first = 0;
  int last = -1;
  for (int pass = 0; pass < 4 && n > 0; ++pass) {
    if (!inPage) value = qBound(0, value, qMax(0, contentHeight() - view));
    const int anchor = heldRow >= 0 ? heldRow : rowAt(value);
    const int offset = heldRow >= 0 ? heldOffset : value - top(anchor);
    const int seenTop = inPage ? seen.top() : value;
    const int firstSeen = rowAt(qMax(0, seenTop));
    first = qMax(rowAt(qMax(0, seenTop - ahead)), firstSeen - kMostAhead);
    aheadBelow = aheadAbove = -1;
    bool changed = false;
    int y = top(firstSeen);
    last = firstSeen - 1;
    for (int row = firstSeen, past = 0; row < n && y < seenTop + view + ahead && past < kMostAhead; ++row) {
      const bool inView = y < seenTop + view;
      changed |= take(row, inView ? Place::Seen : Place::Below);
      y += rowHeight(row) + m_spacing;
      last = row;
      if (!inView) ++past;
    }
    for (int row = firstSeen - 1; row >= first; --row) changed |= take(row, Place::Above);
    if (m_topsDirty) refreshTops();
    if (!inPage) value = top(anchor) + (heldRow >= 0 ? offset : qMin(offset, rowHeight(anchor)));
    if (!changed) break;
  }
  if (!inPage) value = qBound(0, value, qMax(0, contentHeight() - view));
  // Which way the rows were going decides which side is built ahead first.
  const int seenNow = inPage ? seen.top() : value;
  if (seenNow != m_lastSeenTop) m_aheadUpFirst = seenNow < m_lastSeenTop;
  m_lastSeenTop = seenNow;
  m_nextAhead = m_aheadUpFirst ? (aheadAbove >= 0 ? aheadAbove : aheadBelow)
                               : (aheadBelow >= 0 ? aheadBelow : aheadAbove);

  // Cards out of the band leave (the one holding the focus stays until the focus moves on); a
  // card or two past it stay, so that a turn of the wheel back and forth builds nothing again.
  const int keepFirst = qMax(0, first - kKeptPast);
  const int keepLast = qMin(n - 1, last + kKeptPast);
  QWidget* focused = QApplication::focusWidget();
  for (auto it = m_built.begin(); it != m_built.end();) {
    const int row = it->first;
    if ((row >= keepFirst && row <= keepLast) || !it->second.widget || within(focused, it->second.widget)) {
      if (!it->second.widget) {
        it = m_built.erase(it);
        continue;
      }
      ++it;
      continue;
    }
    // Scrolled away: hidden now and deleted later, still in place (taking it out of the tree would
    // resolve its style again, all through it).
    it->second.widget->hide();
    it->second.widget->deleteLater();
    it = m_built.erase(it);
    m_chainDirty = true;
  }

  const int left = m_margins.left();
  int shown = 0;
  qint64 showingNs = 0;
  for (auto& [row, built] : m_built) {
    const QRect place(left, top(row) - value, width, rowHeight(row));
    if (built.widget->geometry() != place) built.widget->setGeometry(place);
    if (built.widget->isHidden()) {
      QElapsedTimer showing;
      showing.start();
      built.widget->show();
      showingNs += showing.nsecsElapsed();
      ++shown;
    }
  }
  if (shown > 0) {
    const double ms = double(showingNs) / 1e6 / shown;
    m_showMs = m_showMs > 0 ? 0.7 * m_showMs + 0.3 * ms : ms;
  }
  if (m_footer) {
    const int footerTop = (n > 0 ? m_tops[size_t(n)] : m_margins.top()) - value;
    const QRect place(left, footerTop, width, footerHeight(width));
    if (m_footer->geometry() != place) m_footer->setGeometry(place);
    if (m_footer->isHidden()) m_footer->show();
  }

  if (inPage) {
    // As high as all its rows: the page around it scrolls them.
    const int height = qMin(contentHeight(), QWIDGETSIZE_MAX);
    if (maximumHeight() != height || minimumHeight() != height) setFixedHeight(height);
  } else {
    bar->setRange(0, qMax(0, contentHeight() - view));
    bar->setPageStep(view);
    bar->setValue(value);
  }
  if (m_chainDirty) placeInFocusChain();
  if (deferred || m_keysPending) {
    // The placeholders of the rows still to build: the cards around them are not painted again.
    if (deferred) {
      QRegion unbuilt;
      for (const QRect& place : unbuiltPlaces()) unbuilt += place;
      viewport()->update(unbuilt);
    }
    if (!m_continueStep.isActive()) m_continueStep.start();
  }
  m_unbuiltShown = deferred;
  if (m_nextAhead >= 0 && !m_aheadStep.isActive()) m_aheadStep.start();
  if (m_focusAfterLayout) {
    QWidget* next = m_focusAfterLayout;
    m_focusAfterLayout = nullptr;
    if (next->isVisible()) next->setFocus(Qt::OtherFocusReason);
  }
}

bool CardList::turnHasRoom() {
  const double spent = turnElapsedMs();
  if (spent < kTurnJustBegunMs || spent + cardCostMs() <= kBuildBudgetMs) {
    m_turnsWaited = 0;
    return true;
  }
  // A loop kept busy by other work (an animation's frames) still gets its cards after a few turns.
  const quint64 turn = turnNumber();
  if (turn != m_turnWaited) {
    m_turnWaited = turn;
    ++m_turnsWaited;
  }
  if (m_turnsWaited > kMostTurnsWaited) {
    m_turnsWaited = 0;
    m_forceOne = true;
    return true;
  }
  return false;
}

void CardList::continueBuilding() {
  if (!turnHasRoom()) {
    m_continueStep.start();
    return;
  }
  if (m_keysPending) refreshKeys();
  relayout();
}

void CardList::buildAhead() {
  const int row = m_nextAhead;
  if (row < 0 || row >= m_rows.count) return;
  // A turn that has had its share already (the view's own cards, a hand-over) leaves it to the next.
  if (!turnHasRoom()) {
    QTimer::singleShot(kNextBuildMs, this, [this] {
      if (m_nextAhead >= 0 && !m_aheadStep.isActive()) m_aheadStep.start();
    });
    return;
  }
  // Taken again by the layout below, which finds the next one (or none while hidden). An idle turn
  // builds as many as fit in its budget: built one a turn, the cards ahead of a list paged through
  // quickly fall behind, and the steps build them instead.
  QElapsedTimer clock;
  clock.start();
  for (int next = row; next >= 0 && next < m_rows.count;) {
    m_nextAhead = -1;
    {
      const StepTrace step("card list: build a card ahead");
      const QScopedValueRollback<int> ahead(m_aheadRow, next);
      relayout();
    }
    next = m_nextAhead;
    if (std::max(double(clock.nsecsElapsed()) / 1e6, turnElapsedMs()) + cardCostMs() > kBuildBudgetMs) break;
  }
}

void CardList::setScrollsWithPage(bool withPage) {
  m_scrollsWithPage = withPage;
  setVerticalScrollBarPolicy(withPage ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  scheduleRelayout();
}

QAbstractScrollArea* CardList::pageArea() {
  if (!m_scrollsWithPage) return nullptr;
  if (m_pageArea) return m_pageArea;
  for (QWidget* parent = parentWidget(); parent; parent = parent->parentWidget()) {
    auto* area = qobject_cast<QAbstractScrollArea*>(parent);
    if (!area || !area->viewport()->isAncestorOf(this)) continue;
    m_pageArea = area;
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { relayout(); });
    area->viewport()->installEventFilter(this);
    break;
  }
  return m_pageArea;
}

QRect CardList::seenRect() const {
  const QAbstractScrollArea* area = m_scrollsWithPage ? m_pageArea.data() : nullptr;
  if (!area) return viewport()->rect();
  const QWidget* seen = area->viewport();
  const QPoint top = viewport()->mapFrom(seen, QPoint(0, 0));
  return {top, seen->size()};
}

bool CardList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LayoutRequest && watched->isWidgetType()) {
    // A card's content changed: measured again when its layout had anything to redo.
    auto* card = static_cast<QWidget*>(watched);
    QLayout* layout = card->layout();
    if (layout && card->parentWidget() == viewport() && layout->activate()) {
      for (auto& [row, built] : m_built)
        if (built.widget == card) built.measuredAt = -1;
      scheduleRelayout();
    }
    return false;
  }
  if (m_pageArea && watched == m_pageArea->viewport() && event->type() == QEvent::Resize) scheduleRelayout();
  return QAbstractScrollArea::eventFilter(watched, event);
}

// Scrolls what holds the rows by `delta` pixels: the list itself, or the page around it.
void CardList::scrollBy(int delta) {
  if (delta == 0) return;
  QScrollBar* bar = pageArea() ? m_pageArea->verticalScrollBar() : verticalScrollBar();
  bar->setValue(bar->value() + delta);
}

QList<QWidget*> CardList::focusablesOf(QWidget* card) const {
  QList<QWidget*> list;
  if (!card) return list;
  if (takesTab(card)) list << card;
  for (QWidget* widget : card->findChildren<QWidget*>())
    if (takesTab(widget) && !widget->isHidden()) list << widget;
  return list;
}

QWidget* CardList::firstFocusable(QWidget* card) const {
  const QList<QWidget*> list = focusablesOf(card);
  return list.isEmpty() ? nullptr : list.first();
}

QWidget* CardList::lastFocusable(QWidget* card) const {
  const QList<QWidget*> list = focusablesOf(card);
  return list.isEmpty() ? nullptr : list.last();
}

void CardList::placeInFocusChain() {
  m_chainDirty = false;
  // Tab follows the rows, then the footer, from where the list sits in the window's order.
  QWidget* previous = m_chainAnchor;
  auto follow = [&previous](QWidget* widget) {
    QWidget::setTabOrder(previous, widget);
    previous = widget;
  };
  putCardsInRowOrder();
  for (auto& [row, built] : m_built)
    for (QWidget* widget : focusablesOf(built.widget)) follow(widget);
  if (m_footer) {
    m_footer->raise();  // nothing to do when it is last already
    for (QWidget* widget : focusablesOf(m_footer)) follow(widget);
  }
}

void CardList::putCardsInRowOrder() {
  // Among the list's children too, the cards go in row order: the order in which assistive tools
  // read them and in which a search of the page's widgets finds them. A card moved among its
  // siblings is painted again, so only the cards out of order move: a card built ahead goes
  // before or after the run of those in order, rather than every card being raised in turn and
  // the whole view painted again for one new card.
  std::vector<QWidget*> cards;
  cards.reserve(m_built.size());
  for (auto& [row, built] : m_built) cards.push_back(built.widget);
  const int count = int(cards.size());
  if (count < 2) return;
  std::vector<int> place(size_t(count), -1);  // each card's index among the viewport's children
  {
    QHash<const QObject*, int> index;
    index.reserve(count);
    for (int i = 0; i < count; ++i) index.insert(cards[size_t(i)], i);
    const QObjectList& children = viewport()->children();
    for (int at = 0; at < children.size(); ++at) {
      const auto found = index.constFind(children.at(at));
      if (found != index.constEnd()) place[size_t(*found)] = at;
    }
  }
  // The longest run of rows already in order among the children.
  int runStart = 0;
  int runLength = 1;
  for (int start = 0, i = 1; i <= count; ++i) {
    if (i < count && place[size_t(i)] > place[size_t(i - 1)]) continue;
    if (i - start > runLength) {
      runStart = start;
      runLength = i - start;
    }
    start = i;
  }
  for (int i = runStart - 1; i >= 0; --i) cards[size_t(i)]->lower();
  for (int i = runStart + runLength; i < count; ++i) cards[size_t(i)]->raise();
}

namespace {
// How far to scroll so that `shown` (a span of `height` from `top`) lies in the seen span: its top
// first when it is higher than the seen span.
int scrollToShow(int top, int height, const QRect& seen) {
  if (top < seen.top() || height > seen.height()) return top - seen.top();
  if (top + height > seen.top() + seen.height()) return top + height - seen.top() - seen.height();
  return 0;
}
}  // namespace

QWidget* CardList::showRow(int row) {
  if (row < 0 || row >= m_rows.count) return nullptr;
  QScrollBar* bar = verticalScrollBar();
  // The row's place is an estimate until its card is measured: move, build, and move again.
  const QScopedValueRollback<int> must(m_mustBuild, row);
  for (int pass = 0; pass < 4; ++pass) {
    relayout();
    if (m_topsDirty) refreshTops();
    const int offset = m_scrollsWithPage ? 0 : bar->value();
    const int delta = scrollToShow(top(row) - offset, rowHeight(row), seenRect());
    const auto built = m_built.find(row);
    const bool measured = built != m_built.end() && built->second.measuredAt == cardWidth();
    if (delta == 0 && measured) break;
    if (m_scrollsWithPage) {
      scrollBy(delta);
      continue;
    }
    const QScopedValueRollback<bool> guard(m_inLayout, true);
    bar->setRange(0, qMax(bar->maximum(), offset + delta));
    bar->setValue(offset + delta);
  }
  if (!cardAt(row)) ensureBuilt(row);
  return cardAt(row);
}

void CardList::ensureVisibleWidget(QWidget* widget) {
  const QPoint at = widget->mapTo(viewport(), QPoint(0, 0));
  scrollBy(scrollToShow(at.y(), widget->height(), seenRect()));
}

bool CardList::focusRow(int row, bool first) {
  if (row < 0 || row >= m_rows.count) return false;
  QWidget* card = showRow(row);
  if (!card) return false;
  QWidget* target = first ? firstFocusable(card) : lastFocusable(card);
  if (!target) return false;
  target->setFocus(first ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

bool CardList::focusNextPrevChild(bool next) {
  QWidget* focused = QApplication::focusWidget();
  if (within(focused, m_footer)) {
    const QList<QWidget*> footer = focusablesOf(m_footer);
    if (!next && !footer.isEmpty() && footer.first() == focused && m_rows.count > 0)
      return focusRow(m_rows.count - 1, false);
    return QAbstractScrollArea::focusNextPrevChild(next);
  }
  const int row = rowOf(focused);
  if (row < 0) return QAbstractScrollArea::focusNextPrevChild(next);
  const QList<QWidget*> focusables = focusablesOf(cardAt(row));
  const int at = int(focusables.indexOf(focused));
  const int step = next ? 1 : -1;
  if (at >= 0 && at + step >= 0 && at + step < focusables.size()) {
    QWidget* target = focusables.at(at + step);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  if (focusRow(row + step, next)) return true;
  if (next && m_footer && firstFocusable(m_footer)) {
    firstFocusable(m_footer)->setFocus(Qt::TabFocusReason);
    return true;
  }
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void CardList::onFocusChanged(QWidget* old, QWidget* now) {
  if (m_redirectingFocus || !now || m_inLayout) return;
  const int row = rowOf(now);
  if (row < 0) return;
  const bool entering = rowOf(old) < 0 && !within(old, m_footer);
  if (entering) {
    // Tab from before the list lands on its first card built, which may lie above the view; Shift+Tab
    // from after it on the last built, which may lie below: either goes to the first or last card in
    // view instead.
    const auto [first, last] = rowsInView();
    int to = -1;
    if (first >= 0 && row < first) to = first;
    if (last >= 0 && row > last) to = last;
    if (to >= 0) {
      const QScopedValueRollback<bool> guard(m_redirectingFocus, true);
      QWidget* card = cardAt(to);
      QWidget* target = row < first ? firstFocusable(card) : lastFocusable(card);
      if (target) {
        target->setFocus(row < first ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        ensureVisibleWidget(target);
        return;
      }
    }
  }
  ensureVisibleWidget(now);
}

void CardList::keyPressEvent(QKeyEvent* event) {
  QWidget* focused = QApplication::focusWidget();
  const int row = rowOf(focused);
  QScrollBar* bar = verticalScrollBar();
  switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
      if (row >= 0 && event->modifiers() == Qt::NoModifier) {
        focusRow(row + (event->key() == Qt::Key_Down ? 1 : -1), true);
        event->accept();
        return;
      }
      break;
    case Qt::Key_Home:
      bar->setValue(0);
      if (row >= 0) focusRow(0, true);
      event->accept();
      return;
    case Qt::Key_End:
      bar->setValue(bar->maximum());
      if (row >= 0) focusRow(m_rows.count - 1, true);
      event->accept();
      return;
    default:
      break;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void CardList::scrollContentsBy(int, int) {
  if (m_inLayout) return;
  relayout();
}

bool CardList::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::LayoutRequest:
      // A child's size hint changed: the footer, or a card without a layout of its own (a card
      // with one tells through its own layout, see eventFilter).
      for (auto& [row, built] : m_built)
        if (built.widget && !built.widget->layout()) built.measuredAt = -1;
      relayout();
      return true;
    case QEvent::Resize:
      if (resizedFromOutside(*static_cast<QResizeEvent*>(event))) m_showWhole = true;
      relayout();
      break;
    default:
      break;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void CardList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (resizedFromOutside(*event)) m_showWhole = true;
  relayout();
}

// A list in a page sets its own height to its rows' as it measures them: that is no new view to
// show whole. Its width, or any size of a list that scrolls itself, is.
bool CardList::resizedFromOutside(const QResizeEvent& event) const {
  return !m_scrollsWithPage || event.oldSize().width() != event.size().width();
}

void CardList::showEvent(QShowEvent* event) {
  QAbstractScrollArea::showEvent(event);
  m_showWhole = true;
  relayout();
  // Once the rows of the same turn are handed over (a page shows its list, then gives it its rows).
  QMetaObject::invokeMethod(this, &CardList::takeBackLostFocus, Qt::QueuedConnection);
}

void CardList::hideEvent(QHideEvent* event) {
  QAbstractScrollArea::hideEvent(event);
  // Left where it is, the focus would go on to the next control of the window (the app bar's back
  // button, which the next Space would press): it goes nowhere until the list shows again, or a
  // dialog opened meanwhile gives it back.
  if (!event->spontaneous()) m_hiddenFocus.leave(this);
}

void CardList::takeBackLostFocus() {
  if (isVisible()) m_hiddenFocus.comeBack(this);
}

void CardList::paintEvent(QPaintEvent* event) {
  if (!m_unbuiltShown || m_rows.count == 0) return QAbstractScrollArea::paintEvent(event);
  // The rows whose cards are still to come, as faint blocks of their expected height.
  QPainter painter(viewport());
  painter.setRenderHint(QPainter::Antialiasing);
  QColor shade = palette().color(QPalette::WindowText);
  shade.setAlpha(14);
  painter.setPen(Qt::NoPen);
  painter.setBrush(shade);
  for (const QRect& place : unbuiltPlaces()) painter.drawRoundedRect(place, 4, 4);
}

QList<QRect> CardList::unbuiltPlaces() const {
  QList<QRect> places;
  const int offset = m_scrollsWithPage ? 0 : verticalScrollBar()->value();
  const QRect seen = seenRect();
  for (int row = rowAt(seen.top() + offset); row < m_rows.count && top(row) - offset < seen.bottom(); ++row)
    if (!cardAt(row)) places << QRect(m_margins.left(), top(row) - offset, cardWidth(), rowHeight(row));
  return places;
}

void CardList::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
    for (auto& [row, built] : m_built) built.measuredAt = -1;
    scheduleRelayout();
  }
}

}  // namespace platform
