/*
 * Presents training summaries as a list of cards, with a button on each that opens the sessions
 * behind it. cardLines turns a summary into label and value pairs, and both the drawn card and the
 * text from summaryLines come from it, so the two cannot drift apart. The controller's `updated`
 * signal runs refresh, which passes the list a key, a text and a builder function for the cards.
 */
#include "view/msl/view_training_details_view.h"

#include "app_host.h"
#include "control/msl/view_training_details_con.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/search_list.h"
#include "model/function/handlingwidget.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/page_context.h"
#include "platform/widgets/card_list.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// A line of the card: its label in the bold style, then its value in the plain one (either may be
// empty).
struct Line {
  QString label;
  QString value;
};

// The order here is the order on the card. Headings stand on lines without a value, and their data
// follows on lines without a label. Six lines come first, then one per item, a heading, one per
// kind, a heading and the average: two items and one kind give 6 + 2 + 1 + 1 + 1 + 1 = 12 lines.
// An item "A" counted 3 times reads "A: 3 times".
QList<Line> cardLines(const TrainingSummary& s) {
  QList<Line> lines{
      {QStringLiteral("Name: "), s.name},
      {QStringLiteral("Zone: "), s.zone},
      {QStringLiteral("Last Training At "), s.lastDate},
      {QStringLiteral("Items Training:"), {}},
      {{}, s.uniqueItems},
      {QStringLiteral("Item Training Counts:"), {}},
  };
  for (const auto& [item, count] : s.itemCounts)
    lines.append({{}, item + QStringLiteral(": ") + QString::number(count) + QStringLiteral(" times")});
  lines.append({QStringLiteral("Type Of Training:"), {}});
  for (const auto& [type, count] : s.typeCounts)
    lines.append({{}, type + QStringLiteral(": ") + QString::number(count) + QStringLiteral(" times")});
  lines.append({QStringLiteral("Evaluation Average:"), {}});
  lines.append({{}, s.average});
  return lines;
}

// A value that starts where its line starts, next to its label, whatever its own script: a label
// left to itself would set an Arabic value against the far edge of a left-to-right line (and a
// Latin one against that of a right-to-left line), a card's width away from its label.
class LineValue : public QLabel {
 public:
  explicit LineValue(const QString& text) : QLabel(text) {
    // The values are data, so characters such as "<" must show as they are and not be taken for
    // rich text.
    setTextFormat(Qt::PlainText);
    setObjectName(QStringLiteral("trainingSummaryValue"));
    setWordWrap(true);
    follow();
  }

 protected:
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    // The label is created without a parent and may take on another direction once it is placed in
    // the card, or when the application's direction changes; the side is then worked out again.
    if (event->type() == QEvent::LayoutDirectionChange) follow();
  }

 private:
  void follow() {
    const Qt::Alignment side = layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft;
    // AlignAbsolute keeps Qt from mirroring the side a second time: in a right-to-left layout a
    // plain AlignRight would end up on the left. AlignTop has to be repeated because setAlignment
    // replaces the vertical part too, and a wrapped value should begin level with its label.
    setAlignment(side | Qt::AlignAbsolute | Qt::AlignTop);
  }
};

QWidget* cardLine(const Line& line) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (!line.label.isEmpty()) {
    QLabel* label = plainLabel(line.label, QStringLiteral("trainingSummaryLabel"));
    fontStyle15Bold().applyTo(label);
    row->addWidget(label, 0, Qt::AlignTop);
  }
  if (!line.value.isEmpty()) {
    auto* value = new LineValue(line.value);
    fontStyle15().applyTo(value);
    // The value takes all the width the label leaves, which gives the word wrap its room. Without
    // a value, the stretch in its place keeps the label at the start of the line.
    row->addWidget(value, 1, Qt::AlignTop);
  } else {
    row->addStretch(1);
  }
  return box;
}
}  // namespace

QWidget* ViewTrainingDetailsView::build(AppHost& host, platform::PageContext& context) {
  return new ViewTrainingDetailsView(host, context);
}

QStringList ViewTrainingDetailsView::summaryLines(const TrainingSummary& summary) {
  QStringList texts;
  // Label and value are joined with nothing between them, so any space or colon must be part of
  // the label, as in "Name: ".
  for (const Line& line : cardLines(summary)) texts.append(line.label + line.value);
  return texts;
}

ViewTrainingDetailsView::ViewTrainingDetailsView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("viewTrainingDetailsView"));
  m_controller = pageController<ViewTrainingDetailsCon>(host, context);
  m_cards = cardList(QStringLiteral("trainingSummaryList"));
  m_cards->setSpacing(12);
  m_cards->setContentMargins(QMargins(10, 10, 10, 10));
  m_state = new HandlingWidget(StatusRequest::loading, m_cards);
  m_state->setObjectName(QStringLiteral("trainingSummaryState"));
  m_state->setNoDataHeight(200);
  // A missing or unsuitable argument leaves the title empty rather than failing, since QVariant
  // then converts to an empty map or string.
  const QString title = context.arguments.toMap().value(QStringLiteral("name")).toString();
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, title, true), .body = m_state, .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, &ViewTrainingDetailsView::refresh);
  // The controller may already hold its data by the time the signal is connected, so the page
  // draws the present state once by itself.
  refresh();
}

void ViewTrainingDetailsView::refresh() {
  if (!m_controller) return;
  m_state->setStatus(m_controller->statusRequest());
  // The trainee's id identifies a row, and the joined lines stand for what its card shows.
  // Anything newly drawn on the card should go through cardLines, so that this text changes along
  // with it.
  m_cards->setRows(platform::cardRows(
      m_controller->summaries(), [](const TrainingSummary& summary) { return summary.userId; },
      [](const TrainingSummary& summary) { return summaryLines(summary).join(u'\n'); },
      [this](const TrainingSummary& summary) { return card(summary); }));
}

QWidget* ViewTrainingDetailsView::card(const TrainingSummary& summary) {
  const QPointer<ViewTrainingDetailsCon> controller(m_controller);
  auto* card = new Card;
  card->setObjectName(QStringLiteral("trainingSummaryCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 12);
  for (const Line& line : cardLines(summary)) column->addWidget(cardLine(line));
  // The button keeps its own copy of the summary, because the reference passed in need not outlive
  // this call and the click comes later.
  QWidget* show = CustomElevatedButton(
      [controller, summary] {
        if (controller) controller->openSessions(summary);
      },
      QStringLiteral("Show the Details"));
  show->setObjectName(QStringLiteral("showTrainingDetails"));
  column->addWidget(show, 0, Qt::AlignHCenter);
  return card;
}
