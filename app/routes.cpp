/*
 * Fills the route table from which pages are opened by name. Every entry joins a path to a page's
 * static build function, a transition and a duration in milliseconds, and the entries go in
 * through one helper that binds the host. Nothing here calls a build function: the table is handed
 * callables that take the page context later. MyApp::build gives the same table to the router
 * first and calls this afterwards, but still in the turn before the splash is asked for, so the
 * names are there by the time the first one is looked up.
 */
#include "routes.h"

#include "app_host.h"

#include "splash_screen.h"
#include "view/about/aboutnew.h"
#include "view/auth/newsignup.h"
#include "view/auth/otpview.h"
#include "view/auth/sendpasswordview.h"
#include "view/auth/signin.h"
#include "view/auth/updateinfoview.h"
#include "view/chart/analysis_by_name.h"
#include "view/chart/analysis_by_zone_view.h"
#include "view/chart/analysis_details_view.h"
#include "view/chart/dr_analysis_view.h"
#include "view/dashbord/dashbordview.h"
#include "view/drug_store/check_invoice_view.h"
#include "view/drug_store/drug_store_form_view.h"
#include "view/drug_store/drug_store_home.h"
#include "view/drug_store/export_invoices_view.h"
#include "view/drug_store/invoices_view.h"
#include "view/drug_store/pharmacy_form_view.h"
#include "view/feedback/feedback_form.h"
#include "view/feedback/feedback_start.h"
#include "view/feedback/feedback_user_view.h"
#include "view/feedback/feedback_view.h"
#include "view/gallery/gallery_by_categories.h"
#include "view/gallery/gallery_insert_view.h"
#include "view/gallery/gallery_item_view.h"
#include "view/gallery/gallery_update_view.h"
#include "view/homepage/homepage.h"
#include "view/items/itemdetails.h"
#include "view/items/itemsview.h"
#include "view/msl/activity_details_view.h"
#include "view/msl/activity_form_view.h"
#include "view/msl/assessment_details_view.h"
#include "view/msl/assessment_form_view.h"
#include "view/msl/field_by_name_view.h"
#include "view/msl/field_details_view.h"
#include "view/msl/field_report_form_view.h"
#include "view/msl/msl_dashboard.h"
#include "view/msl/msl_training_form_view.h"
#include "view/msl/training_data_view.h"
#include "view/msl/view_training_details_view.h"
#include "view/msl/view_training_more_details_view.h"
#include "view/needs/needs_request_view.h"
#include "view/notification/notification_page_view.h"
#include "view/plan/plan_admin_view.h"
#include "view/plan/plan_by_zone_view.h"
#include "view/plan/plan_calendar_page.h"
#include "view/plan/plan_form_page.h"
#include "view/plan/plan_start_view.h"
#include "view/plan/plan_start_view2.h"
#include "view/plan/plan_super_view.h"
#include "view/plan/plan_team_view.h"
#include "view/plan/plan_user_view.h"
#include "view/report/dailyreportform.h"
#include "view/report/database_by_name_view.h"
#include "view/report/database_by_zone_view.h"
#include "view/report/database_details_view.h"
#include "view/survey/advance_search_view.h"
#include "view/survey/new_table.h"
#include "view/survey/search_response_view.h"
#include "view/survey/survey_data_view.h"
#include "view/survey/survey_edit_view.h"
#include "view/survey/survey_insert_view.h"
#include "view/survey/survey_region_view.h"
#include "view/tasks/notes_page_view.h"
#include "view/tasks/task_and_notes_view.h"
#include "view/tasks/task_form_view.h"
#include "view/tasks/tasks_page_view.h"
#include "view/users/editprofileview.h"
#include "view/users/family.h"
#include "view/users/usersprofile.h"
#include "view/users/usreinfo.h"
#include "view/vacation/vacation_insert.h"
#include "view/vacation/vacation_view.h"

#include "platform/state/page_context.h"
#include "platform/state/route_table.h"

namespace {
using Builder = QWidget* (*)(AppHost&, platform::PageContext&);

// Adds one entry. A build function takes the host and the page context, while the table calls its
// builder with the context alone, so the lambda supplies the host. `build` is a plain function
// pointer: a static member function or a lambda without captures fits, a lambda with captures does
// not compile. A path given without further arguments gets the default transition and 300 ms. The
// path is read as Latin-1, so keep it to plain ASCII.
void add(AppHost& host, platform::RouteTable& routes, const char* path, Builder build,
         platform::Transition transition = platform::Transition::Default, int durationMs = 300) {
  // The stored builder is used long after this call has returned, so it carries its own copies of
  // the host's address and of `build`. The host is not owned or guarded here: it has to live as
  // long as pages can be opened from the table.
  AppHost* hostPtr = &host;
  routes.add({QString::fromLatin1(path),
              [hostPtr, build](platform::PageContext& context) { return build(*hostPtr, context); },
              transition, durationMs});
}
}  // namespace

// In the order of the application's route table: a name resolves to the first entry it matches.
void registerRoutes(AppHost& host, platform::RouteTable& routes) {
  // An entry of the usual form: no transition is named, so Transition::Default and 300 ms apply.
  // To add a page, include its header above and add one line here, with a path that no earlier
  // entry matches, or the earlier page would open instead.
  add(host, routes, "/SignIn", &SignIn::build);
  add(host, routes, "/UpdateInfoView", &UpdateInfoView::build);
  add(host, routes, "/TaskAndNotesView", &TaskAndNotesView::build);
  add(host, routes, "/tasks", &TasksPageView::build);
  add(host, routes, "/OTPView", &OTPView::build);
  // The path MyApp::build passes to offAllNamed for the first page. The two strings are not tied
  // by a constant, so a change of one needs the same change in the other.
  add(host, routes, "/SplashScreen", &SplashScreen::build);
  add(host, routes, "/notes", &NotesPageView::build);
  add(host, routes, "/NewSignUp", &NewSignUp::build);
  add(host, routes, "/planadmin", &PlanAdminView::build);
  add(host, routes, "/AnalysisByName", &AnalysisByName::build);
  add(host, routes, "/TaskFormView", &TaskFormView::build);
  add(host, routes, "/family", &Family::build);
  add(host, routes, "/survey", &SurveyDataView::build);
  add(host, routes, "/surveyedit", &SurveyEditView::build);
  add(host, routes, "/MSLTrainingFormView", &MSLTrainingFormView::build);
  add(host, routes, "/SendPasswordView", &SendPasswordView::build);
  add(host, routes, "/BlankForImageItem", &BlankForImageItem::build);
  add(host, routes, "/home", &HomePage::build);
  add(host, routes, "/SurveyRegionAdminView", &SurveyRegionAdminView::build);
  // A path need not repeat the name of its class: this one opens SurveyRegionView, while
  // SurveyRegionAdminView has the entry before under its own name. Look at the build function, not
  // at the path, to learn which page opens.
  add(host, routes, "/surveybyregion", &SurveyRegionView::build);
  add(host, routes, "/DatabaseDetailsView", &DatabaseDetailsView::build);
  add(host, routes, "/surveyinsertview", &SurveyInsertView::build);
  add(host, routes, "/table", &NewTable::build);
  add(host, routes, "/QuickSearchResponseView", &QuickSearchResponseView::build);
  // Slides in sideways instead of taking the default transition. The duration is left out, so it
  // stays at 300 ms.
  add(host, routes, "/profile", &UsersProfile::build, platform::Transition::HorizontalSlide);
  add(host, routes, "/dailyreportform", &DailyReportForm::build);
  add(host, routes, "/gallerybycategories", &GalleryByCategories::build);
  add(host, routes, "/galleryitem", &GalleryItemView::build);
  add(host, routes, "/ViewTrainingDetailsView", &ViewTrainingDetailsView::build);
  add(host, routes, "/TrainingDataView", &TrainingDataView::build);
  add(host, routes, "/DrAnalysisView", &DrAnalysisView::build);
  // Not the page of "/planteamview" further down: this path opens TeamPlanView, that one
  // PlanTeamView. The two classes differ just in the order of their words, so check both ends when
  // changing either.
  add(host, routes, "/TeamPlanView", &TeamPlanView::build);
  add(host, routes, "/ExportInvoicesView", &ExportInvoicesView::build);
  add(host, routes, "/InvoicesView", &InvoicesView::build);
  add(host, routes, "/MyPlanView", &MyPlanView::build);
  add(host, routes, "/DrugStoreHome", &DrugStoreHome::build);
  add(host, routes, "/CheckInvoiceView", &CheckInvoiceView::build);
  add(host, routes, "/FieldReportFormView", &FieldReportFormView::build);
  add(host, routes, "/MSLDashboard", &MSLDashboard::build);
  add(host, routes, "/PharmacyFormView", &PharmacyFormView::build);
  // "/plan" opens PlanView, and it is also the beginning of longer paths such as "/planuserview"
  // and "/planadmin", which have entries and pages of their own. A text search for it finds those
  // as well.
  add(host, routes, "/plan", &PlanView::build);
  add(host, routes, "/planuserview", &PlanUserView::build);
  add(host, routes, "/FeedbackUserView", &FeedbackUserView::build);
  add(host, routes, "/FeedbackStart", &FeedbackStart::build);
  add(host, routes, "/PlanByZoneView", &PlanByZoneView::build);
  add(host, routes, "/plansuper", &PlanSuperView::build);
  add(host, routes, "/DrugStoreFormView", &DrugStoreFormView::build);
  add(host, routes, "/FieldDetailsView", &FieldDetailsView::build);
  add(host, routes, "/FieldByNameView", &FieldByNameView::build);
  add(host, routes, "/NotificationPage", &NotificationPage::build);
  add(host, routes, "/AssessmentFormView", &AssessmentFormView::build);
  add(host, routes, "/planteamview", &PlanTeamView::build);
  add(host, routes, "/ActivityFormView", &ActivityFormView::build);
  add(host, routes, "/AssessmentDetailsView", &AssessmentDetailsView::build);
  add(host, routes, "/ActivityDetailsView", &ActivityDetailsView::build);
  add(host, routes, "/vacationview", &VacationView::build);
  add(host, routes, "/ViewTrainingMoreDetailsView", &ViewTrainingMoreDetailsView::build);
  add(host, routes, "/planstart", &PlanStartView::build);
  // A separate page from the "/planstart" entry above, with its own class and header. Neither
  // entry stands in for the other.
  add(host, routes, "/PlanStartView2", &PlanStartView2::build);
  add(host, routes, "/planedit", &PlanEdit::build);
  add(host, routes, "/AdvanceSearchView", &AdvanceSearchView::build);
  add(host, routes, "/AdvanceSearchResponseView", &AdvanceSearchResponseView::build);
  add(host, routes, "/NeedsRequsetView", &NeedsRequsetView::build);
  // One of three entries with similar names: BlankForImage here, BlankForImageProfile next, and
  // BlankForImageItem much earlier in the list. Each has its own build function.
  add(host, routes, "/blankforimage", &BlankForImage::build);
  add(host, routes, "/BlankForImageProfile", &BlankForImageProfile::build);
  add(host, routes, "/galleryinsert", &GalleryInsertView::build);
  add(host, routes, "/FeedbackView", &FeedbackView::build);
  add(host, routes, "/galleryupdate", &GalleryUpdateView::build);
  add(host, routes, "/DashbordView", &DashbordView::build);
  add(host, routes, "/FeedbackForm", &FeedbackForm::build);
  add(host, routes, "/items", &ItemsView::build);
  add(host, routes, "/AnalysisByZoneView", &AnalysisByZoneView::build);
  add(host, routes, "/vacationinsert", &VacationInsert::build);
  add(host, routes, "/MiniDashbordView", &MiniDashbordView::build);
  add(host, routes, "/AboutNew", &AboutNew::build);
  add(host, routes, "/DatabaseByZoneView", &DatabaseByZoneView::build);
  add(host, routes, "/DatabaseByNameView", &DatabaseByNameView::build);
  add(host, routes, "/AnalysisDetailsView", &AnalysisDetailsView::build);
  add(host, routes, "/ItemDetails", &ItemDetails::build);
  add(host, routes, "/profiledit", &EditProfileView::build);
  // The one entry with a duration of its own: a fade of 500 ms, 200 ms longer than the default.
  // The duration is the last parameter, so an entry that wants to change it has to name its
  // transition too.
  add(host, routes, "/info", &UsreInfo::build, platform::Transition::Fade, 500);
}
