#include "view/dashbord/dashbordview.h"

#include "control/dashbord/dashbordcon.h"
#include "control/dashbord/minidashbordcon.h"
#include "model/function/page_actions.h"
#include "view/dashbord/users_management_page.h"
#include "view/page_controller.h"

namespace {
// What a user of another role gets: nothing of the screen, and the home page in its place (the
// move is made once this page is built; an empty stack would leave a blank window).
QWidget* refused(AppHost& host, QWidget* parent) {
  goHome(host);
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("usersManagementRefused"));
  return page;
}
}  // namespace

QWidget* DashbordView::build(AppHost& host, platform::PageContext& context) {
  if (!DashbordCon::opensFor(host)) return refused(host, context.pageParent);
  return new UsersManagementPage(host, context, pageController<DashbordCon>(host, context));
}

QWidget* MiniDashbordView::build(AppHost& host, platform::PageContext& context) {
  if (!MiniDashbordCon::opensFor(host)) return refused(host, context.pageParent);
  return new UsersManagementPage(host, context, pageController<MiniDashbordCon>(host, context));
}
