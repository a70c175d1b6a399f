/*
 * Shows a white page with an animated logo, a spinner and a line of text, and starts the start-up
 * checks on the next turn of the event loop. The checks receive a callback that warms up the first
 * pages for the screen's pixel ratio and the theme in force. That work holds a guarded pointer to
 * the host and none to this page.
 */
#include "splash_screen.h"

#include "app_host.h"
#include "first_pages_warmup.h"
#include "model/design/list_rows.h"
#include "model/design/waiting.h"
#include "model/function/initialize_check.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include "platform/state/page_context.h"
#include "platform/tasks/spawn.h"

#include <QApplication>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

QWidget* SplashScreen::build(AppHost& host, platform::PageContext& context) {
  return new SplashScreen(host, context.pageParent);
}

SplashScreen::SplashScreen(AppHost& host, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("splashScreen"));
  setAutoFillBackground(true);
  // The background is filled from the Window colour, so white is set here whatever the theme, and
  // the text below is made black to match.
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  auto* column = new QVBoxLayout(this);
  column->addStretch();
  auto* logo = new QLabel;
  logo->setObjectName(QStringLiteral("splashLogo"));
  logo->setAlignment(Qt::AlignCenter);
  auto* movie = new QMovie(QStringLiteral(":/assets/img/animated_logo.gif"), QByteArray(), logo);
  logo->setMovie(movie);
  movie->start();
  column->addWidget(logo);
  column->addSpacing(20);
  column->addWidget(new WaitingIndicator);
  column->addSpacing(20);
  QLabel* text =
      plainLabel(QStringLiteral("Initializing Velmora, please wait..."), QStringLiteral("splashText"));
  text->setAlignment(Qt::AlignCenter);
  TextStyle bold = fontStyleDefault();
  bold.color = Qt::black;
  bold.applyTo(text);
  column->addWidget(text);
  column->addStretch();
  // On the next turn: the checks can end at once, and the page must be in place before they move on.
  QPointer<AppHost> guard(&host);
  // The ratio is read now and copied, so the later work needs no widget. With the host as context,
  // the timer does not fire once the host is destroyed.
  QTimer::singleShot(
      0, &host, [guard, ratio = parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio()] {
        if (guard)
          platform::spawn("the start-up checks", InitializeCheck::checkThenMove(guard, [guard, ratio] {
                            return warmUpFirstPages(ratio, isDarkModeInForce(), guard);
                          }));
      });
}
