#include "first_pages_warmup.h"

#include "model/design/app_icons.h"
#include "model/design/icon_button.h"
#include "model/design/shown_picture.h"
#include "model/function/handlingwidget.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/auth/signin.h"
#include "view/homepage/homepage.h"

#include "platform/tasks/next_turn.h"
#include "platform/tasks/step_trace.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWarmup, "velmora.startup.warmup")

namespace {
using platform::nextTurn;

void loadFonts(const QList<QFont>& fonts) {
  for (const QFont& font : fonts) (void)QFontMetrics(font).height();
}

// The users' names and much of what they write are Arabic, which the text fonts draw through a
// fallback font: its first text in a font loads that font's fallbacks.
void loadArabic(const QFont& font) { (void)QFontMetrics(font).horizontalAdvance(QStringLiteral("سارة علي")); }
}  // namespace

QCoro::Task<> warmUpFirstPages(qreal devicePixelRatio, bool dark) {
  // Nothing in the turn that shows the splash.
  co_await nextTurn();
  QList<ShownPicture> pictures = signInPictures();
  pictures.append(HomePage::pictures(devicePixelRatio, dark));
  // Shown by many pages when a request fails, at once: decoded on the UI thread it took 12 ms.
  pictures.append(HandlingWidget::pictures(devicePixelRatio));
  QCoro::Task<> decoding = prepareShownPictures(pictures);
  try {
    {
      // The first glyph of the icon font loads it: the longest step.
      const platform::StepTrace step("load the icon font");
      fontIcon(AppIcons::kMail, 18, AppColors::accent());
    }
    co_await nextTurn();
    {
      const platform::StepTrace step("draw the first pages' icons");
      for (const char16_t glyph : {AppIcons::kLock, AppIcons::kSearch})
        fontIcon(glyph, 18, AppColors::accent());
      loadFonts({AppIcons::font(22), AppIcons::font(24), AppIcons::font(30), AppIcons::font(40)});
    }
    co_await nextTurn();
    {
      const platform::StepTrace step("load the header fonts");
      loadFonts({headerFont(20), headerFont(24), headerFont(30)});
    }
    co_await nextTurn();
    {
      // The sign-in page's fields: their first line edit loaded its font as the page was built.
      const platform::StepTrace step("load the fields' fonts");
      loadFonts({fontStyle16TextField().font, fontStyleForLabel().font, fontStyleForError().font});
    }
    // The cards' texts, a font a turn (about 3 ms each): the first card of a list measured them in
    // its turn. The invoice cards' lines and their pharmacy's name are the program's font at 16 and
    // 18 pixels.
    QFont small = fontStyle15Grey().font;
    small.setPixelSize(12);
    QFont invoiceLine = QApplication::font();
    invoiceLine.setPixelSize(16);
    QFont invoiceHeading = invoiceLine;
    invoiceHeading.setPixelSize(18);
    invoiceHeading.setBold(true);
    for (const QFont& font :
         {fontStyle15().font, fontStyle15Bold().font, small, invoiceLine, invoiceHeading}) {
      co_await nextTurn();
      const platform::StepTrace step("load the cards' Arabic");
      loadArabic(font);
    }
    co_await std::move(decoding);
  } catch (const std::exception& error) {
    qCInfo(lcWarmup) << "the first pages were not prepared:" << error.what();
  }
}
