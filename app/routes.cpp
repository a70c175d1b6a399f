#include "routes.h"

#include "app_host.h"

#include "splash_screen.h"
#include "view/about/aboutnew.h"
#include "view/auth/signin.h"
#include "view/drug_store/drug_store_form_view.h"
#include "view/drug_store/drug_store_home.h"
#include "view/drug_store/pharmacy_form_view.h"
#include "view/homepage/homepage.h"
#include "view/notification/notification_page_view.h"
#include "view/report/dailyreportform.h"

#include "platform/state/page_context.h"
#include "platform/state/route_table.h"

namespace {
using Builder = QWidget* (*)(AppHost&, platform::PageContext&);

void add(AppHost& host, platform::RouteTable& routes, const char* path, Builder build,
         platform::Transition transition = platform::Transition::Default, int durationMs = 300) {
  AppHost* hostPtr = &host;
  routes.add({QString::fromLatin1(path),
              [hostPtr, build](platform::PageContext& context) { return build(*hostPtr, context); },
              transition, durationMs});
}
}  // namespace

// In the order of the application's route table: a name resolves to the first entry it matches.
void registerRoutes(AppHost& host, platform::RouteTable& routes) {
  add(host, routes, "/SignIn", &SignIn::build);
  add(host, routes, "/SplashScreen", &SplashScreen::build);
  add(host, routes, "/home", &HomePage::build);
  add(host, routes, "/dailyreportform", &DailyReportForm::build);
  add(host, routes, "/DrugStoreHome", &DrugStoreHome::build);
  add(host, routes, "/PharmacyFormView", &PharmacyFormView::build);
  add(host, routes, "/DrugStoreFormView", &DrugStoreFormView::build);
  add(host, routes, "/NotificationPage", &NotificationPage::build);
  add(host, routes, "/AboutNew", &AboutNew::build);
}
