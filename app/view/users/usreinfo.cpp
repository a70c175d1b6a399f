/*
 * Builds a colleague's card straight from the page arguments, once, with no reload or update
 * signal. The UserArg serves only the photo: a tap hands it the address through openImage, and the
 * full-screen page later reads imageUrl from the same registered object.
 */
#include "view/users/usreinfo.h"

#include "app_host.h"
#include "control/users/userarg.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "view/page_controller.h"
#include "view/users/user_details.h"

#include <QJsonObject>
#include <QPointer>
#include <QVBoxLayout>

QWidget* UsreInfo::build(AppHost& host, platform::PageContext& context) {
  return new UsreInfo(host, context);
}

UsreInfo::UsreInfo(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("infoPage"));
  setAutoFillBackground(true);
  QPointer<UserArg> photo = pageController<UserArg>(host, context);
  // Arguments that are not a map become an empty row; the card still appears, with "null" for its
  // missing values.
  const QJsonObject row = QJsonObject::fromVariantMap(context.arguments.toMap());

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 0, 10, 16);
  column->setSpacing(8);
  column->addWidget(user_details::header(host, row, [photo](const QString& url) {
    if (photo) photo->openImage(url);
  }));
  column->addWidget(user_details::detailsCard(row));
  column->addStretch(1);

  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, QStringLiteral("Info"), true), .body = new ResponsiveDesign(body)});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

QWidget* BlankForImage::build(AppHost& host, platform::PageContext& context) {
  // Without a registered UserArg the photo page opens with an empty address.
  UserArg* photo = context.registry.find<UserArg>();
  return user_details::photoPage(host, photo ? photo->imageUrl.get() : QString(), context.pageParent);
}
