#include "first_pages_warmup.h"

#include "app_host.h"

#include "model/design/app_icons.h"
#include "model/design/customimage.h"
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
#include <QPointer>

Q_LOGGING_CATEGORY(lcWarmup, "velmora.startup.warmup")

namespace {
using platform::nextTurn;

// The fonts loaded here, kept for the program's life. Qt's font cache lets go of a font no font in
// use holds whenever it trims itself, and a screen's labels hold theirs only while it is open: the
// first card of a later screen then loaded its fonts again and their Arabic fallbacks in its turn
// (1-1.5 ms a font, the first invoice card 4.4 ms of measuring).
class KeptFonts : public QObject {
 public:
  using QObject::QObject;
  QList<QFont> fonts;
};

void keep(const QFont& font) {
  QObject* app = QCoreApplication::instance();
  if (!app) return;
  static QPointer<KeptFonts> kept;
  if (!kept) kept = new KeptFonts(app);
  kept->fonts.append(font);
}

void loadFonts(const QList<QFont>& fonts) {
  for (const QFont& font : fonts) {
    (void)QFontMetrics(font).height();
    keep(font);
  }
}

// The users' names and much of what they write are Arabic, which the text fonts draw through a
// fallback font: its first text in a font loads that font's fallbacks. The first Latin text in a
// font costs as much again (its shaping of Latin is made then).
void loadTexts(const QFont& font) {
  const QFontMetrics metrics(font);
  (void)metrics.horizontalAdvance(QStringLiteral("سارة علي"));
  (void)metrics.horizontalAdvance(QStringLiteral("Sara Ali"));
  keep(font);
}
}  // namespace

QCoro::Task<> warmUpFirstPages(qreal devicePixelRatio, bool dark, QPointer<AppHost> host) {
  // Nothing in the turn that shows the splash.
  co_await nextTurn();
  QList<ShownPicture> pictures = signInPictures();
  pictures.append(HomePage::pictures(devicePixelRatio, dark));
  // Shown by many pages when a request fails, at once: decoded on the UI thread it took 12 ms.
  pictures.append(HandlingWidget::pictures(devicePixelRatio));
  QCoro::Task<> decoding = prepareShownPictures(pictures);
  // The placeholder of the lists' pictures: their first card decoded it in its turn.
  QCoro::Task<> placeholder = preparePlaceholderPicture();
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
      // The cards' icons are 20 and 28 pixels: their first glyph at a size made the shaping of it.
      for (const int size : {18, 20, 22, 24, 28, 30, 40}) {
        const QFont font = AppIcons::font(size);
        (void)QFontMetrics(font).horizontalAdvance(AppIcons::glyph(AppIcons::kMail));
        keep(font);
      }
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
    // 18 pixels, the home page's and the regions' headings the text font at 20 in bold, drop-downs'
    // headings and the grids' bold cells the program's font in bold.
    QFont bold = QApplication::font();
    bold.setBold(true);
    QFont heading = fontStyle20w500().font;
    heading.setBold(true);
    QFont small = fontStyle15Grey().font;
    small.setPixelSize(12);
    QFont invoiceLine = QApplication::font();
    invoiceLine.setPixelSize(16);
    QFont invoiceHeading = invoiceLine;
    invoiceHeading.setPixelSize(18);
    invoiceHeading.setBold(true);
    for (const QFont& font :
         {fontStyle15().font, fontStyle15Bold().font, small, invoiceLine, invoiceHeading, heading, bold}) {
      co_await nextTurn();
      const platform::StepTrace step("load the cards' texts");
      loadTexts(font);
    }
    if (host) {
      // The first card with a picture opened it in its turn (its index read and checked against its
      // folder: 4 ms with an empty one).
      co_await nextTurn();
      const platform::StepTrace step("open the picture cache");
      if (host) (void)imageCache(*host);
    }
    // The first page is built when this is done: not in the turn of the last step.
    co_await nextTurn();
    co_await std::move(decoding);
    co_await std::move(placeholder);
  } catch (const std::exception& error) {
    qCInfo(lcWarmup) << "the first pages were not prepared:" << error.what();
  }
}
