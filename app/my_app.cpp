#include "my_app.h"

#include "app_host.h"
#include "control/mybindig/my_bindings.h"
#include "model/design/app_icons.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"
#include "model/theme/theme_services.h"
#include "routes.h"

#include "engine/engine.h"
#include "engine/engine_view.h"
#include "platform/state/back_gesture.h"
#include "platform/state/navigator.h"
#include "platform/state/router.h"
#include "platform/widgets/button_keys.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

void MyApp::build(AppHost& host) {
  engine::EngineView* view = host.engine().view();
  if (view && view->window()) view->window()->setWindowTitle(QStringLiteral("Velmora"));

  // Only English (United States) is supported, whatever the machine's locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // Before any text is drawn: registering a font clears the fonts loaded so far.
  AppIcons::loadFont();
  QFont font = QApplication::font();
  font.setFamilies(appFontFamilies());
  QApplication::setFont(font);

  ThemeController* theme = host.registry().find<ThemeController>();
  AppTheme::apply(theme && theme->isDark() ? AppTheme::darkMode() : AppTheme::lightMode());

  auto* navigator = new platform::Navigator;
  auto* router = new platform::Router(host.registry(), host.routes(), navigator, 0, &host);
  new platform::BackGesture(*router);
  platform::installButtonKeys();
  host.setRouter(router);
  QObject::connect(router, &platform::Router::themeModeChanged, navigator, [navigator](bool dark) {
    AppTheme::apply(dark ? AppTheme::darkMode() : AppTheme::lightMode(), navigator->window());
  });
  if (view) view->setContent(navigator);

  registerRoutes(host, host.routes());
  MyBindings::dependencies(host);
  // The splash on a turn of its own: with the fonts registered and the theme's style resolved in
  // this one, its first styling and text would make the turn longer than a frame.
  QTimer::singleShot(0, router, [router] { router->offAllNamed(QStringLiteral("/SplashScreen")); });
}
