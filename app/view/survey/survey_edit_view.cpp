/*
 * Builds the form for correcting a doctor and ties its fields to the members of the controller.
 * The constructor obtains the controller, lets a DoctorFormBuilder add the fields to the card, and
 * places the finished body in the page's scaffold. The controller's isEdit is read once, while the
 * fields are built, so it has to be settled before that. The fields get pointers into the
 * controller, and the button's action calls updatSurvey on it without passing any values.
 */
#include "view/survey/survey_edit_view.h"

#include "app_host.h"
#include "control/survey/survey_edit_con.h"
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
// A task that is already complete, for a button pressed when the controller no longer exists: the
// action has to return a task in either case.
QCoro::Task<> nothing() { co_return; }
}  // namespace

QWidget* SurveyEditView::build(AppHost& host, platform::PageContext& context) {
  return new SurveyEditView(host, context);
}

SurveyEditView::SurveyEditView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("surveyEditView"));
  m_controller = pageController<SurveyEditCon>(host, context);
  SurveyEditCon* c = m_controller;
  // The button's action outlives this constructor, so it gets a guarded pointer; the raw one
  // serves only while the form is built.
  const QPointer<SurveyEditCon> controller(c);
  QWidget* body = doctorFormBody(
      QStringLiteral("Please write the accurate information\nComplet requirment and click Update"),
      [&](QVBoxLayout* card) {
        // Without a controller there is nothing to bind to, and the card gets neither fields nor a
        // button.
        if (!c) return;
        // Enter in the last field presses the button, built after the fields.
        auto submit = std::make_shared<QPointer<QPushButton>>();
        // The field receives this callback before the button exists, so both share a slot that is
        // filled further down. The slot is read at the key press, not now; it is null before the
        // button is made and again after it is destroyed, and Enter then does nothing.
        const auto pressSubmit = [submit] {
          if (*submit) (*submit)->click();
        };
        DoctorFormBuilder form(host, &c->formKey, card);
        form.text(QStringLiteral("Name"), &c->drname, QStringLiteral("Dr or Pharmacy name"), true,
                  QStringLiteral("doctorName"));
        // The controller's present text is passed as the chosen entry, so the field can open on
        // the doctor's class. The other choices do the same, apart from the status.
        form.choice({.label = QStringLiteral("Class"),
                     .items = AppList::classList(),
                     .hint = QStringLiteral("Class"),
                     .chosen = c->clas.text(),
                     .objectName = QStringLiteral("doctorClass")},
                    &c->clas);
        form.choice({.label = QStringLiteral("Speciality"),
                     .items = AppList::specialityList(),
                     .hint = QStringLiteral("Speciality"),
                     .searchable = true,
                     .chosen = c->speciality.text(),
                     .objectName = QStringLiteral("doctorSpeciality")},
                    &c->speciality);
        form.text(QStringLiteral("Pharmacy"), &c->pharmacy, QStringLiteral("Pharmacy"), true,
                  QStringLiteral("doctorPharmacy"));
        // Takes the whole controller where the other fields take one of its members.
        form.region(QStringLiteral("Region"), c, QStringLiteral("Region"));
        form.choice({.label = QStringLiteral("Zone"),
                     .items = AppList::zonesList(),
                     .hint = QStringLiteral("Zone"),
                     .chosen = c->zone.text(),
                     .objectName = QStringLiteral("doctorZone")},
                    &c->zone);
        // With isEdit set, the fields from here to the notes are left out. The notes are the field
        // that carries pressSubmit, so in the short form no field is given it.
        if (!c->isEdit) {
          form.choice({.label = QStringLiteral("Clinic Time"),
                       .items = AppList::exists(),
                       .hint = QStringLiteral("Clinic Time"),
                       .chosen = c->day.text(),
                       .objectName = QStringLiteral("doctorClinicTime")},
                      &c->day);
          form.daysOff(QStringLiteral("Day off"), QStringLiteral("Day off"), QString(), &c->off, false,
                       QStringLiteral("doctorDayOff"));
          form.choice({.label = QStringLiteral("Dr's situation"),
                       .items = AppList::drStatus(),
                       .hint = QStringLiteral("Choose from list"),
                       .selectionRequired = true,
                       .prefixButton = statusesHelpButton(host),
                       .objectName = QStringLiteral("doctorStatus")},
                      &c->prescribed);
          form.text(QStringLiteral("Notes (Optional)"), &c->notes, QStringLiteral("Enter notes about doctor"),
                    false, QStringLiteral("doctorNotes"), pressSubmit);
        }
        // Created after the fields so that it stands below them; its inner button then fills the
        // slot that pressSubmit reads.
        auto* update = new ButtonDownload(
            host,
            [controller]() -> QCoro::Task<> {
              // The lambda is no coroutine itself, it only passes a task on. A coroutine lambda
              // would keep using its captures after a suspension, when the lambda may already be
              // destroyed.
              if (!controller) return nothing();
              return controller->updatSurvey();
            },
            AppColors::accent(), QStringLiteral("Update"));
        *submit = update->button();
        update->button()->setObjectName(QStringLiteral("updateDoctor"));
        card->addSpacing(10);
        card->addWidget(update, 0, Qt::AlignHCenter);
      });
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, QStringLiteral("Update"), true), .body = new ResponsiveDesign(body)});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}
