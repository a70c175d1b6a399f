#include "routes.h"

#include "app_host.h"

#include "splash_screen.h"
#include "view/about/aboutnew.h"
#include "view/auth/newsignup.h"
#include "view/auth/otpview.h"
#include "view/auth/sendpasswordview.h"
#include "view/auth/signin.h"
#include "view/auth/updateinfoview.h"
#include "view/dashbord/dashbordview.h"
#include "view/homepage/homepage.h"
#include "view/notification/notification_page_view.h"
#include "view/report/dailyreportform.h"
#include "view/users/editprofileview.h"
#include "view/users/family.h"
#include "view/users/usersprofile.h"
#include "view/users/usreinfo.h"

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
  add(host, routes, "/UpdateInfoView", &UpdateInfoView::build);
  add(host, routes, "/OTPView", &OTPView::build);
  add(host, routes, "/SplashScreen", &SplashScreen::build);
  add(host, routes, "/NewSignUp", &NewSignUp::build);
  add(host, routes, "/family", &Family::build);
  add(host, routes, "/SendPasswordView", &SendPasswordView::build);
  add(host, routes, "/home", &HomePage::build);
  add(host, routes, "/profile", &UsersProfile::build, platform::Transition::HorizontalSlide);
  add(host, routes, "/dailyreportform", &DailyReportForm::build);
  add(host, routes, "/NotificationPage", &NotificationPage::build);
  add(host, routes, "/blankforimage", &BlankForImage::build);
  add(host, routes, "/BlankForImageProfile", &BlankForImageProfile::build);
  add(host, routes, "/DashbordView", &DashbordView::build);
  add(host, routes, "/MiniDashbordView", &MiniDashbordView::build);
  add(host, routes, "/AboutNew", &AboutNew::build);
  add(host, routes, "/profiledit", &EditProfileView::build);
  add(host, routes, "/info", &UsreInfo::build, platform::Transition::Fade, 500);
}
