/*
 * Builds the form for adding a doctor and ties its fields to the members of the controller. A
 * DoctorFormBuilder adds the fields to the card in the order in which they are shown, followed by
 * the button, and the finished body goes into the page's scaffold. The fields are given pointers
 * into the controller, so the button's action calls addSurvey without handing over values. The
 * choices are given a hint but no chosen entry.
 */
#include "view/survey/survey_insert_view.h"

#include "app_host.h"
#include "control/survey/survey_insert_con.h"
#include "model/constant/applist.h"
#include "model/design/buttondownload.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "model/theme/app_colors.h"
#include "view/page_controller.h"
#include "view/survey/doctor_form_fields.h"

#include "platform/state/page_context.h"
#include "platform/widgets/async_button.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// Stands in for the controller's task when the controller is gone; it completes at once, so the
// button has nothing to wait for.
QCoro::Task<> nothing() { co_return; }
}  // namespace

QWidget* SurveyInsertView::build(AppHost& host, platform::PageContext& context) {
  return new SurveyInsertView(host, context);
}

SurveyInsertView::SurveyInsertView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("surveyInsertView"));
  m_controller = pageController<SurveyInsertCon>(host, context);
  // Two pointers to one controller: the raw one for building the fields right here, the guarded
  // one for the button's action, which runs later.
  SurveyInsertCon* c = m_controller;
  const QPointer<SurveyInsertCon> controller(c);
  QWidget* body = doctorFormBody(
      QStringLiteral("Please provide accurate information.\nComplete the requirements and click 'Add'."),
      [&](QVBoxLayout* card) {
        // A missing controller leaves an empty card: the fields need addresses inside it.
        if (!c) return;
        // Enter in the last field presses the button, built after the fields.
        auto submit = std::make_shared<QPointer<QPushButton>>();
        // Enter and a mouse click take the same path, since this clicks the real button. The slot
        // is shared because the callback is handed to the notes field before the button is made;
        // looking it up at the key press finds the button assigned later, or null if it has been
        // destroyed.
        const auto pressSubmit = [submit] {
          if (*submit) (*submit)->click();
        };
        // The form key belongs to the controller, which lets addSurvey reach the form without
        // knowing this page.
        DoctorFormBuilder form(host, &c->formKey, card);
        const QString fromList = QStringLiteral("Choose from list.");
        form.text(QStringLiteral("Name"), &c->drname, QStringLiteral("Dr or Pharmacy name."), true,
                  QStringLiteral("doctorName"));
        form.choice({.label = QStringLiteral("Class"),
                     .items = AppList::classList(),
                     .hint = fromList,
                     .objectName = QStringLiteral("doctorClass")},
                    &c->clas);
        form.choice({.label = QStringLiteral("Speciality"),
                     .items = AppList::specialityList(),
                     .hint = fromList,
                     .searchable = true,
                     .objectName = QStringLiteral("doctorSpeciality")},
                    &c->speciality);
        form.text(QStringLiteral("Pharmacy"), &c->pharmacy, QStringLiteral("Pharmacy name."), true,
                  QStringLiteral("doctorPharmacy"));
        // Gets the controller itself, not a single member as the neighbouring fields do.
        form.region(QStringLiteral("Region"), c, QStringLiteral("Region of thr Dr."));
        form.choice({.label = QStringLiteral("Zone"),
                     .items = AppList::zonesList(),
                     .hint = fromList,
                     .objectName = QStringLiteral("doctorZone")},
                    &c->zone);
        form.choice({.label = QStringLiteral("Clinic Time"),
                     .items = AppList::exists(),
                     .hint = QStringLiteral("Choose from list"),
                     .objectName = QStringLiteral("doctorClinicTime")},
                    &c->day);
        form.daysOff(QStringLiteral("Day off"), QStringLiteral("Choose from list"),
                     QStringLiteral("Chose the day(s) off"), &c->off, true, QStringLiteral("doctorDayOff"));
        // Besides the required selection, this choice carries a button of its own that explains
        // the statuses.
        form.choice({.label = QStringLiteral("Dr's Status"),
                     .items = AppList::drStatus(),
                     .hint = QStringLiteral("Choose from list"),
                     .selectionRequired = true,
                     .prefixButton = statusesHelpButton(host),
                     .objectName = QStringLiteral("doctorStatus")},
                    &c->prescribed);
        // As the last field it is the one given pressSubmit; in the fields above, Enter is not
        // tied to the button.
        form.text(QStringLiteral("Notes (Optional)"), &c->notes, QStringLiteral("Enter notes about doctor"),
                  false, QStringLiteral("doctorNotes"), pressSubmit);
        // The button has to come after the fields to stand below them, which is why the slot is
        // filled only after this.
        auto* add = new ButtonDownload(
            host,
            [controller]() -> QCoro::Task<> {
              // Checked at the press. The controller's task is returned, not awaited here, so
              // nothing refers to the lambda's captures once the call is over.
              if (!controller) return nothing();
              return controller->addSurvey();
            },
            AppColors::accent(), QStringLiteral("Add"));
        *submit = add->button();
        add->button()->setObjectName(QStringLiteral("addDoctor"));
        card->addSpacing(10);
        card->addWidget(add, 0, Qt::AlignHCenter);
      });
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Add new Doctor"), true),
                                     .body = new ResponsiveDesign(body)});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}
