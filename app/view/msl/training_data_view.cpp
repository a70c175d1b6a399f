/*
 * Shows a searchable list of trainees in a page that is built in two stages. The constructor puts
 * up the frame with a loading state and schedules buildContent, which adds the search field, the
 * list and, for staff, the floating button. Typing filters through the controller, and its
 * `updated` signal leads to refresh, which copies the shown entries and both states into the
 * widgets. Callbacks check a guarded controller pointer before they use it.
 */
#include "view/msl/training_data_view.h"

#include "app_host.h"
#include "control/msl/msl_visibility.h"
#include "control/msl/training_data_con.h"
#include "model/design/app_icons.h"
#include "model/design/buttons.h"
#include "model/design/customtextformfield.h"
#include "model/design/icon_button.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/survey_design_list.h"
#include "model/function/handlingwidget.h"
#include "view/page_controller.h"

#include "platform/state/page_parts.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/typed_items.h"

#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

QWidget* TrainingDataView::build(AppHost& host, platform::PageContext& context) {
  return new TrainingDataView(host, context);
}

TrainingDataView::TrainingDataView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("trainingDataView"));
  m_controller = pageController<TrainingDataCon>(host, context);

  // The frame first, the parts into it: a part built apart and moved under the page takes the
  // page's style again, with all its children.
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(10, 10, 10, 0);
  // Starts as loading and wraps the whole content, so the spinner covers the time until the later
  // parts exist and refresh sets the real status.
  m_state = new HandlingWidget(StatusRequest::loading, content);
  m_state->setObjectName(QStringLiteral("trainingState"));
  m_state->setNoDataHeight(200);
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, QStringLiteral("Training"), true), .body = m_state, .scroll = false},
      this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);

  // The search field, the list and the floating button two turns later (the list shows its
  // spinner meanwhile): the whole page in the tap's turn took 18 ms.
  const QPointer<AppHost> guard(&host);
  // The host is held by a guarded pointer because this runs in a later turn, when the host may
  // already be gone; nothing is built then.
  platform::buildPartsLater(this, {[this, guard, column, scaffold] {
                              if (guard) buildContent(*guard, column, scaffold);
                            }});
}

void TrainingDataView::buildContent(AppHost& host, QVBoxLayout* column, PageScaffold* scaffold) {
  const QPointer<TrainingDataCon> controller(m_controller);
  // The widget the column lays out; the new parts get it as their parent from the start, which
  // avoids the second styling that a later move would cost.
  QWidget* content = column->parentWidget();
  if (m_controller) {
    auto* clear = new QToolButton;
    clear->setObjectName(QStringLiteral("trainingSearchClear"));
    clear->setIcon(fontIcon(AppIcons::kClear, 20, palette().text().color()));
    clear->setToolTip(QStringLiteral("Clear"));
    clear->setAutoRaise(true);
    connect(clear, &QToolButton::clicked, this, [controller] {
      // Clearing starts a task, as it goes back to the backend, whereas typing calls filterData
      // directly in the same turn.
      if (controller) platform::spawn("reloading the trainees", controller->clearSearch());
    });
    CustomTextFormField::Options search;
    search.label = QStringLiteral("Search");
    search.prefixIcon = AppIcons::kSearch;
    search.suffix = clear;
    search.objectName = QStringLiteral("trainingSearch");
    search.onChanged = [controller](const QString& text) {
      if (controller) controller->filterData(text);
    };
    column->addWidget(new CustomTextFormField(&m_controller->search, search, content));
  }
  // The list holds untyped items. The first function tells it which text to show for a trainee;
  // the second handles a click and checks the item's type before unpacking it.
  m_list = new SurveyDesignList(
      platform::reading<TrainingDataModel>([](const TrainingDataModel& s) { return s.name; }),
      [controller](const QVariant& item) {
        if (controller && platform::carries<TrainingDataModel>(item))
          controller->openTrainee(platform::itemAs<TrainingDataModel>(item));
      });
  // A second state widget, around the list alone. The search field stays outside it, so it remains
  // usable when a search finds nothing.
  m_rows = new HandlingWidget(StatusRequest::success, m_list, content);
  m_rows->setObjectName(QStringLiteral("trainingNoData"));
  column->addWidget(m_rows, 1);

  // Last, after the body's controls in the order of Tab.
  if (mslVisibility(host)) {
    QPushButton* add = CustomFloatingButton(
        host,
        [controller] {
          if (controller) platform::spawn("adding a training", controller->addTraining());
        },
        QString(), QStringLiteral("Add new training"), AppIcons::kAdd);
    add->setObjectName(QStringLiteral("addTraining"));
    scaffold->setFloatingButton(add);
  }
  // Connected only now that the widgets exist. The controller may have finished loading between
  // the two stages, so the direct refresh below picks up what was signalled before the connection.
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &TrainingDataView::refresh);
  refresh();
}

void TrainingDataView::refresh() {
  if (!m_controller || !m_list) return;
  m_list->setItems(m_controller->shown());
  // The two states are independent. If loading succeeded with 5 trainees and the search matches 0,
  // the inner state becomes `fail` and shows the no-data picture, while the outer one keeps the
  // request's status and the search field with it.
  m_rows->setStatus(m_controller->shown().isEmpty() ? StatusRequest::fail : StatusRequest::success);
  m_state->setStatus(m_controller->statusRequest());
}
