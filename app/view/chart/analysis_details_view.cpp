/*
 * Shows one user's visit counts twice, as charts and as lists, both read from the same controller
 * getters. The constructor builds the fixed frame once; after that the controller's updated signal
 * runs rebuild, which passes the status on, sets the filter icon and hands both tab sections a key
 * with a builder. The range button writes the chosen dates into the controller's fields and then
 * starts its count. The controller sits behind a guarded pointer and may be null, in which case
 * the frame stands with an empty title and no content.
 */
#include "view/chart/analysis_details_view.h"

#include "app_host.h"
#include "control/chart/analysis_details_con.h"
#include "model/design/app_icons.h"
#include "model/design/card.h"
#include "model/design/daterangepick.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/function/handlingwidget.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"
#include "view/chart/chart_sections.h"
#include "view/page_controller.h"

#include "platform/state/page_parts.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>
#include <vector>

namespace {
// Glyphs of the statistics.
constexpr char16_t kFilter = 0xEF4F;         // filter_alt
constexpr char16_t kFilterOff = 0xEB32;      // filter_alt_off
constexpr char16_t kList = 0xE896;           // list
constexpr char16_t kViewDay = 0xE8ED;        // view_day
constexpr char16_t kSummarize = 0xF071;      // summarize
constexpr char16_t kCalculate = 0xEA5F;      // calculate
constexpr char16_t kTrendingDown = 0xE8E3;   // trending_down
constexpr char16_t kCalendarMonth = 0xEBCC;  // calendar_month

// Turns the controller's empty text for "no date" into nullopt, so that the range picker is told
// of a missing date rather than given an empty one.
std::optional<QString> given(const QString& text) {
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// A tab's page: its content scrolls.
QScrollArea* scrolling(QWidget* content, const QString& objectName) {
  auto* scroll = new QScrollArea;
  scroll->setObjectName(objectName);
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content follow the width of the viewport; without it the content would keep its own
  // size and the charts would not stretch.
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  return scroll;
}

// The margins go on the widget, outside its layout, whose own margins both tab builders set to 0;
// setting them in both places would add up.
QWidget* padded(QWidget* content) {
  content->setContentsMargins(10, 10, 10, 16);
  return content;
}
}  // namespace

QWidget* AnalysisDetailsView::build(AppHost& host, platform::PageContext& context) {
  return new AnalysisDetailsView(host, context);
}

AnalysisDetailsView::AnalysisDetailsView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("analysisDetailsView"));
  m_controller = pageController<AnalysisDetailsCon>(host, context);
  // Read once, at construction: rebuild changes the glyph of the range button but not its colour.
  const QColor iconColor = isDarkModeInForce() ? AppColors::accent() : QColor(Qt::black);

  m_range = iconButton(kFilter, 30, iconColor, QStringLiteral("rangeButton"), QStringLiteral("Date range"));
  connect(m_range, &QToolButton::clicked, this, &AnalysisDetailsView::pressRange);
  QToolButton* home = iconButton(AppIcons::kHome, 30, iconColor, QStringLiteral("homeButton"));
  // The lambda keeps a plain pointer, so the host has to outlive the button.
  AppHost* hostPtr = &host;
  connect(home, &QToolButton::clicked, this, [hostPtr] { goHome(*hostPtr); });

  m_tabs = new QTabBar;
  m_tabs->setObjectName(QStringLiteral("analysisTabs"));
  m_tabs->setExpanding(true);
  m_tabs->setDrawBase(false);
  m_tabs->addTab(fontIcon(AppIcons::kBarChart, 20, iconColor), QStringLiteral("Chart"));
  m_tabs->addTab(fontIcon(kList, 20, iconColor), QStringLiteral("Data"));
  fontStyle15Bold().applyTo(m_tabs);

  m_chartTab = new platform::Section;
  m_dataTab = new platform::Section;
  m_pages = new QStackedWidget;
  // Pages go in by the order of the tabs above, since the tab index is used directly as the page
  // index: 0 is the charts, 1 the data. Both widgets start at index 0, so the connection needs no
  // first call.
  m_pages->addWidget(scrolling(m_chartTab, QStringLiteral("chartTab")));
  m_pages->addWidget(scrolling(m_dataTab, QStringLiteral("dataTab")));
  connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
  // Wraps both pages, so one status covers the two tabs; it starts as loading until the first
  // rebuild sets the controller's own.
  m_handling = new HandlingWidget(StatusRequest::loading, m_pages);

  MyAppBar::Options bar;
  bar.actions = {m_range, home};
  bar.bottom = m_tabs;
  bar.height = 120;
  // Scrolling is off here because each tab already has its own scroll area.
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, m_controller ? m_controller->title : QString(), true, bar),
       .body = m_handling,
       .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller)
    connect(m_controller, &platform::Controller::updated, this, &AnalysisDetailsView::rebuild);
  // Called by hand once for the state the controller has already reached; it uses the button, the
  // sections and the status widget, so it must stay after their creation.
  rebuild();
}

void AnalysisDetailsView::rebuild() {
  if (!m_controller) return;
  AnalysisDetailsCon& c = *m_controller;
  m_handling->setStatus(c.statusRequest);
  m_range->setText(AppIcons::glyph(c.isFiltered ? kFilterOff : kFilter));
  // Exposes the same state as the glyph in a form that can be read without comparing icon
  // characters.
  m_range->setProperty("filtered", c.isFiltered);
  // What the tabs count: the reports held, and the range they are of.
  QVariantList key{c.reports.size(), c.isFiltered, c.startDate, c.endDate};
  // The end ids tell apart two lists of equal length, for example 20 reports with ids 5 to 24 and
  // 20 with ids 8 to 27. A missing id counts as -1, and the check is needed because constFirst and
  // constLast require a non-empty list.
  if (!c.reports.isEmpty())
    key << c.reports.constFirst().report_id.value_or(-1) << c.reports.constLast().report_id.value_or(-1);
  // Both tabs get the same key because they show the same counts. A new input to either tab
  // belongs in the key too.
  m_chartTab->rebuild(key, [this](QWidget*) { return padded(buildChartTab()); });
  m_dataTab->rebuild(key, [this](QWidget*) { return padded(buildDataTab()); });
}

void AnalysisDetailsView::pressRange() {
  if (!m_controller) return;
  // The picker is asynchronous and its callbacks may run after this page has gone, so they hold
  // guarded pointers to the controller and the host and do not capture the page.
  QPointer<AnalysisDetailsCon> controller = m_controller;
  // A second range is only chosen once the first is dropped; it counts the reloaded reports.
  if (controller->isFiltered) controller->resetFilter();
  QPointer<AppHost> host(&m_host);
  // Stores the range in the controller, since filterData takes no arguments and can learn of the
  // dates only from there.
  const auto onConfirm = [controller](QString start, QString end) {
    if (!controller) return;
    controller->startDate = std::move(start);
    controller->endDate = std::move(end);
  };
  // Starts the count without waiting for it, then goes back one route to close the picker; the
  // result reaches the page through the updated signal.
  const auto afterConfirm = [controller, host] {
    if (controller) platform::spawn("counting a range of the visit statistics", controller->filterData());
    if (host && host->router()) host->router()->back();
  };
  platform::spawn("choosing a date range",
                  datePickRangeDesign(m_host, given(controller->startDate), given(controller->endDate),
                                      onConfirm, afterConfirm));
}

// Needs a live controller: buildChartTab checks for one before it calls this.
QWidget* AnalysisDetailsView::buildGeneralInformation() {
  AnalysisDetailsCon& c = *m_controller;
  auto* card = new Card;
  card->setObjectName(QStringLiteral("generalInformation"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(8);
  QLabel* heading =
      plainLabel(QStringLiteral("General Information :"), QStringLiteral("generalInformationTitle"));
  fontStyle18bold().applyTo(heading);
  column->addWidget(heading);
  // In this order: the largest and smallest counts are kept before the days are compared with them.
  const qsizetype days = c.getChartFieldDate().size();
  column->addWidget(GenrealInfo(kViewDay, QStringLiteral("Total Days :  ") + QString::number(days)));
  column->addWidget(
      GenrealInfo(kSummarize, QStringLiteral("Total calls :  ") + QString::number(c.calculateTotalCall())));
  // The average arrives as finished text, unlike the largest and smallest counts below, which are
  // numbers formatted here with realText.
  column->addWidget(GenrealInfo(kCalculate, QStringLiteral("The average:  ") + c.calculateAverage()));
  column->addWidget(GenrealInfo(AppIcons::kTrendingUp,
                                QStringLiteral("The Maximum call : ") + realText(c.calculateMax(), 1)));
  column->addWidget(
      GenrealInfo(kTrendingDown, QStringLiteral("The Minimum call : ") + realText(c.calculateMin(), 1)));
  // Must stay below the rows that call calculateMax and calculateMin; moving a date row above them
  // would compare the days with counts not yet worked out.
  column->addWidget(
      GenrealInfo(kCalendarMonth, QStringLiteral("The Maximum call at :  ") + c.calculateMaxDate()));
  column->addWidget(
      GenrealInfo(kCalendarMonth, QStringLiteral("The Minimum call at :  ") + c.calculateMinDate()));
  QLabel* note = plainLabel(QStringLiteral("Note / This data depending at last 6 months only"),
                            QStringLiteral("sixMonthsNote"));
  note->setAlignment(Qt::AlignCenter);
  note->setWordWrap(true);
  TextStyle red = fontStyle15Bold();
  red.color = AppColors::destructiveRed();
  red.applyTo(note);
  column->addWidget(note);
  return card;
}

QWidget* AnalysisDetailsView::buildChartTab() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  // An empty widget rather than null, because the caller sets margins on the result at once.
  if (!m_controller) return content;
  AnalysisDetailsCon& c = *m_controller;
  column->addWidget(buildGeneralInformation());
  // The last argument is the label angle: 0 keeps the labels level, -80 turns them almost upright,
  // which leaves room for long names side by side. The angle also decides the chart's minimum
  // height in countChart.
  column->addWidget(countChart(QStringLiteral("Class"), c.getClass(), 0));
  column->addWidget(countChart(QStringLiteral("Speciality"), c.getSpeciality(), -80));
  column->addWidget(countChart(QStringLiteral("Region"), c.getRegion(), -80));
  column->addWidget(countChart(QStringLiteral("Sequence of visit"), c.getSequ(), 0));
  column->addWidget(countChart(QStringLiteral("Items"), c.getItems(), -80));
  column->addWidget(countChart(QStringLiteral("Response"), c.getResponse(), -80));
  column->addStretch(1);
  return content;
}

QWidget* AnalysisDetailsView::buildDataTab() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  if (!m_controller) return content;
  // Added before any card, so that the stretch is the last item and the cards gather at the top.
  column->addStretch(1);
  // The tab is behind the charts when the counts come: its cards are built one a turn after them,
  // each above the stretch.
  using Counts = CountedEntries (AnalysisDetailsCon::*)() const;
  // Pairs each title with a getter, not with its result: the counting is put off until the part
  // for that card runs. The order here is the order of the cards.
  const std::pair<Counts, QString> sections[] = {
      {&AnalysisDetailsCon::getClass, QStringLiteral("Class")},
      {&AnalysisDetailsCon::getSpeciality, QStringLiteral("Speciality")},
      {&AnalysisDetailsCon::getRegion, QStringLiteral("Region")},
      {&AnalysisDetailsCon::getSequ, QStringLiteral("Sequence of visit")},
      {&AnalysisDetailsCon::getItems, QStringLiteral("Items")},
      {&AnalysisDetailsCon::getResponse, QStringLiteral("Response")}};
  std::vector<std::function<void()>> parts;
  // Parts run in later turns, when the controller may be gone; a part that finds it gone adds
  // nothing. They also use the page and the column directly, so they may run only while the
  // content widget lives.
  const QPointer<AnalysisDetailsCon> controller = m_controller;
  for (const auto& [counts, title] : sections)
    parts.push_back([this, controller, column, counts, title] {
      // The index is one before the stretch: with the stretch alone count() is 1 and the first
      // card goes to 0, then count() is 2 and the second goes to 1.
      if (controller)
        column->insertWidget(column->count() - 1, _buildDataSection(((*controller).*counts)(), title));
    });
  platform::buildPartsLater(content, std::move(parts));
  return content;
}

// Keeps the entries in the order given. With no entries the card still appears, with its heading
// alone.
QWidget* AnalysisDetailsView::_buildDataSection(const CountedEntries& entries, const QString& title) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("countList"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(6);
  QLabel* heading = plainLabel(title + QStringLiteral(" :"), QStringLiteral("countListTitle"));
  fontStyle18bold().applyTo(heading);
  column->addWidget(heading);
  for (const CountedEntry& entry : entries) {
    auto* row = new QHBoxLayout;
    QLabel* key = plainLabel(entry.first, QStringLiteral("countListKey"));
    key->setWordWrap(true);
    fontStyle15().applyTo(key);
    QLabel* count = plainLabel(QString::number(entry.second), QStringLiteral("countListCount"));
    fontStyle15Bold().applyTo(count);
    // The key takes the spare width and wraps within it, which pushes the count to the end of the
    // row.
    row->addWidget(key, 1);
    row->addWidget(count);
    column->addLayout(row);
  }
  return card;
}
