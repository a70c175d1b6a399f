/*
 * Starts a doctor search as the page is built and swaps the page's body between a waiting
 * indicator, a grid and a no-result panel. The constructor shows the indicator, picks the quick or
 * the advanced search and spawns run with its task. When the task ends, run records the outcome in
 * m_state and calls rebuild, which chooses the content from it. The doctors do not travel with the
 * task: buildGrid reads them from the controller's table, so it has to come after the search.
 */
#include "view/survey/search_response_view.h"

#include "app_host.h"
#include "control/survey/doctor_actions.h"
#include "control/survey/search_con.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/waiting.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"
#include "view/survey/doctor_grid.h"

#include "platform/state/page_context.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcSearchResults, "velmora.survey.search")

QWidget* QuickSearchResponseView::build(AppHost& host, platform::PageContext& context) {
  return new QuickSearchResponseView(host, context);
}

QuickSearchResponseView::QuickSearchResponseView(AppHost& host, platform::PageContext& context)
    : SearchResponsePage(host, context, Kind::quick) {}

QWidget* AdvanceSearchResponseView::build(AppHost& host, platform::PageContext& context) {
  return new AdvanceSearchResponseView(host, context);
}

AdvanceSearchResponseView::AdvanceSearchResponseView(AppHost& host, platform::PageContext& context)
    : SearchResponsePage(host, context, Kind::advanced) {}

SearchResponsePage::SearchResponsePage(AppHost& host, platform::PageContext& context, Kind kind)
    : QWidget(context.pageParent), m_host(host), m_kind(kind) {
  setObjectName(QStringLiteral("searchResults"));
  m_controller = pageController<SearchCon>(host, context);
  const bool quick = kind == Kind::quick;
  m_body = new platform::Section;
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, quick ? QStringLiteral("Quick Search") : QStringLiteral("Advance Search"),
                              true),
       .body = m_body,
       .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  // m_state is still searching here, so this first call puts up the waiting indicator.
  rebuild();
  if (!m_controller) return;
  // The page's own arguments: the controller may be the advanced form's, opened before this page.
  const QVariantMap arguments = context.arguments.toMap();
  // The quick search takes a single string, empty when the argument is missing; the advanced one
  // takes the whole map.
  QCoro::Task<QList<SurveyModel>> search =
      quick ? m_controller->quickSearchResponse(arguments.value(QStringLiteral("Quickname")).toString())
            : m_controller->advancedSearchResponse(arguments);
  platform::spawn("searching doctors", run(QPointer<SearchResponsePage>(this), std::move(search)));
}

// Static, with the page passed as a guarded pointer, because the user may close the page while the
// search is under way. A member coroutine would resume with a dangling this.
QCoro::Task<> SearchResponsePage::run(QPointer<SearchResponsePage> self,
                                      QCoro::Task<QList<SurveyModel>> search) {
  bool found = false;
  try {
    // The returned list is dropped. Getting past this line without an exception is what counts as
    // found, so a search that returns no doctors still leads to the grid.
    co_await std::move(search);
    found = true;
  } catch (const std::exception& error) {
    // The request layer told the user what it tells; the page shows that nothing was found.
    qCInfo(lcSearchResults) << "the search failed:" << error.what();
  }
  // The page may be gone after the wait, so its members are touched only below this check.
  if (!self) co_return;
  self->m_state = found ? State::found : State::failed;
  self->rebuild();
}

void SearchResponsePage::rebuild() {
  const State state = m_state;
  // The builder works from the copied state, not from m_state, so the content matches the number
  // passed along with it.
  m_body->rebuild(int(state), [this, state](QWidget*) -> QWidget* {
    switch (state) {
      case State::found:
        return buildGrid();
      case State::failed:
        return buildNoResult();
      // Leaves the switch for the waiting indicator below.
      case State::searching:
        break;
    }
    auto* waiting = new WaitingIndicator;
    waiting->setObjectName(QStringLiteral("searchLoading"));
    return waiting;
  });
}

QWidget* SearchResponsePage::buildNoResult() const {
  const bool quick = m_kind == Kind::quick;
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("noSearchResult"));
  auto* column = new QVBoxLayout(box);
  // This stretch and the one at the end share the spare height, which centres the content
  // vertically.
  column->addStretch(1);
  // Only the quick search shows the picture, and only its text suggests the advanced search.
  if (quick) {
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("noSearchResultPicture"));
    // 300 high on the screen: decoded at the screen's density and marked so, else a dense screen
    // would show every one of its pixels as one of the page's.
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 2 the picture is scaled to 600 pixels and, once marked with that ratio, takes
    // up 300 on the page.
    QPixmap shown = QPixmap(QStringLiteral(":/assets/img/No_result.png"))
                        .scaledToHeight(qRound(300 * ratio), Qt::SmoothTransformation);
    shown.setDevicePixelRatio(ratio);
    picture->setPixmap(shown);
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
  }
  QLabel* text = plainLabel(
      quick ? QStringLiteral(
                  "Unfortunately, your search didn't return any results. Try using different keywords or "
                  "using advanced search.")
            : QStringLiteral(
                  "Unfortunately, your search didn't return any results. Try using different keywords."),
      QStringLiteral("noSearchResultText"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  fontStyleDefaultBold().applyTo(text);
  column->addWidget(text);
  column->addStretch(1);
  return box;
}

QWidget* SearchResponsePage::buildGrid() {
  // The controller is held by a guarded pointer and can be null by the time the section asks for
  // its content.
  if (!m_controller) return nullptr;
  DoctorGrid::Options options;
  options.columns = SearchResponseTable::buildRow();
  options.rows = platform::GridRows::prepare(m_controller->searchResponseTable.dataGridRows);
  options.userZone = m_controller->userZone;
  options.resizable = true;
  options.summary = true;
  // The row actions run later, on a user's click. They capture guarded pointers and copies instead
  // of the page, and each checks its pointers before use.
  const QPointer<SearchCon> controller(m_controller);
  const QPointer<AppHost> host(&m_host);
  // The update form's result is not waited for: the page stays as it is.
  options.actions.edit = [host](const SurveyModel& doctor) {
    if (host && host->router())
      platform::spawn("editing a doctor",
                      host->router()->toNamed(QStringLiteral("/surveyedit"), doctorEditArguments(doctor)));
  };
  options.actions.analysis = [host](const SurveyModel& doctor) {
    if (host) openDoctorAnalysis(*host, doctor);
  };
  // Copied to a local so that the remove action does not need the page for it.
  const bool questionAsTitle = m_kind == Kind::quick;
  options.actions.remove = [controller, host, questionAsTitle](const SurveyModel& doctor) {
    if (!host) return;
    // The id is taken before the question is asked, so the deletion does not depend on the row's
    // doctor still existing when the user answers. The controller is checked again at that point.
    const QString id = doctor.idText();
    confirmDoctorDeletion(*host, doctor, questionAsTitle, [controller, id] {
      if (controller) platform::spawn("deleting a doctor", controller->deletSurvey(id));
    });
  };
  return new DoctorGrid(options);
}
