/*
 * Shows the drug-store tiles in a wrapping, centred group under the app bar, and opens a tile's
 * route when it is tapped or chosen by keyboard. The tile list is read from the host once, while
 * the page is being built, so a later change shows only on a newly built page. Each tap goes
 * through the host's router as a spawned task. The last step of the build starts decoding pictures
 * that the forms behind the tiles will need.
 */
#include "view/drug_store/drug_store_home.h"

#include "app_host.h"
#include "control/drug_store/drug_store_tiles.h"
#include "model/design/app_icons.h"
#include "model/design/card.h"
#include "model/design/centered_flow_layout.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/shown_picture.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/drug_store/check_invoice_view.h"
#include "view/drug_store/export_invoices_view.h"

#include "platform/state/page_context.h"
#include "platform/state/router.h"
#include "platform/tasks/spawn.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kTileSize = 150;
constexpr int kTileSpacing = 5;

// A card of 150 by 150: the icon (50, in the accent) over the caption, spread over its height.
// Space or Enter opens it as a tap does.
class DrugStoreTile : public Card {
 public:
  DrugStoreTile(const HomeTile& tile, std::function<void()> onTap) {
    setObjectName(QStringLiteral("drugStoreTile"));
    setAccessibleName(tile.caption);
    setProperty("route", tile.route);
    setFixedSize(kTileSize, kTileSize);
    setOnTap(std::move(onTap));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    // Three equal stretches, above, between and below, share the height that the icon and caption
    // leave free within the 150 pixels, so a caption wrapping onto a second line shrinks the gaps
    // and not the tile.
    column->addStretch(1);
    auto* icon = new QLabel(AppIcons::glyph(tile.icon));
    icon->setObjectName(QStringLiteral("drugStoreTileIcon"));
    icon->setFont(AppIcons::font(50));
    icon->setAlignment(Qt::AlignCenter);
    QPalette ink = icon->palette();
    // The icon is a font glyph drawn as text, so its colour comes from the label's WindowText
    // role.
    ink.setColor(QPalette::WindowText, AppColors::accent());
    icon->setPalette(ink);
    column->addWidget(icon);
    column->addStretch(1);
    QLabel* caption = plainLabel(tile.caption, QStringLiteral("drugStoreTileCaption"));
    fontStyle15Bold().applyTo(caption);
    caption->setAlignment(Qt::AlignCenter);
    caption->setWordWrap(true);
    column->addWidget(caption);
    column->addStretch(1);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
      Card::keyPressEvent(&space);
      return;
    }
    Card::keyPressEvent(event);
  }
};
}  // namespace

QWidget* DrugStoreHome::build(AppHost& host, platform::PageContext& context) {
  return new DrugStoreHome(host, context);
}

DrugStoreHome::DrugStoreHome(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("drugStoreHome"));
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  auto* tiles = new QWidget;
  tiles->setObjectName(QStringLiteral("drugStoreTiles"));
  auto* flow = new CenteredFlowLayout(tiles, kTileSpacing);
  QPointer<AppHost> guard(&host);
  for (const HomeTile& tile : drugStoreTiles(host)) {
    // Copied because the tap handler runs long after the loop variable is gone.
    const QString route = tile.route;
    flow->addWidget(new DrugStoreTile(tile, [guard, route] {
      // Looked up at the tap and not at the build: the guard turns null if the host has been
      // destroyed, and then the tap does nothing.
      platform::Router* router = guard ? guard->router() : nullptr;
      if (router) platform::spawn("opening a drug-store page", router->toNamed(route));
    }));
  }

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 20, 10, 20);
  column->addStretch(1);
  column->addWidget(tiles);
  column->addStretch(1);

  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Drug Store"), false), .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);

  // The pictures heading the forms the tiles open, decoded on a worker while this page shows: the
  // form's build takes them ready.
  QList<ShownPicture> pictures{CheckInvoiceView::picture(), ExportInvoicesView::picture()};
  // Spawned because a constructor cannot await; the page is complete without the result.
  platform::spawn("decoding the drug-store forms' pictures", prepareShownPictures(std::move(pictures)));
}
