/*
 * Lists products under a search field and opens the details page for the one tapped. The
 * controller owns the search text, the load status and the filtered products; this page forwards
 * typing to filterData() and redraws in rebuild() whenever the controller signals an update. The
 * list sits inside a handling widget that receives the load status, and the search field is shown
 * only after a successful load. A tapped card passes its product on as route arguments.
 */
#include "view/items/itemsview.h"

#include "app_host.h"
#include "control/items/itemscon.h"
#include "model/design/app_icons.h"
#include "model/design/card.h"
#include "model/design/customimagecircular.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "model/design/search_list.h"
#include "model/function/handlingwidget.h"
#include "model/function/page_actions.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/card_list.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kPictureSize = 56;

// What a card shows.
QString shownKey(const ItemsModel& item) {
  return QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact));
}
}  // namespace

QWidget* ItemsView::build(AppHost& host, platform::PageContext& context) {
  return new ItemsView(host, context);
}

ItemsView::ItemsView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("itemsPage"));
  m_controller = pageController<ItemsCon>(host, context);
  // The back handler holds a plain pointer, not a guarded one, so the host must outlive the
  // handler.
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(8);
  // Without a controller there is no text to edit, so no search field is made and m_search stays
  // null; rebuild() tests for that.
  if (m_controller) {
    QPointer<ItemsCon> controller = m_controller;
    column->addWidget(m_search = listSearchField(
                          &m_controller->searchInput, QStringLiteral("items"),
                          [controller](const QString& text) {
                            if (controller) controller->filterData(text);
                          },
                          [controller] {
                            if (!controller) return;
                            // The text is emptied before the load starts, so a rebuild during
                            // loading already reads an empty search.
                            controller->searchInput.clear();
                            platform::spawn("loading the catalogue again", controller->getData());
                          }));
  }
  m_list = cardList(QStringLiteral("itemsList"));
  // Loading is only the starting status; the first rebuild() at the end of the constructor
  // replaces it with the controller's own.
  m_handling = new HandlingWidget(StatusRequest::loading, m_list);
  column->addWidget(m_handling, 1);

  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Products"), false),
                                     .body = new ResponsiveDesign(body),
                                     .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &ItemsView::rebuild);
  rebuild();
}

void ItemsView::rebuild() {
  if (!m_controller) return;
  m_handling->setStatus(m_controller->statusRequest);
  // The search belongs to the catalogue: not over the waiting indicator, nor over the picture of a
  // failed load.
  if (m_search) m_search->setVisible(m_controller->statusRequest == StatusRequest::success);
  // The rows come from shownItems, the controller's list, so no filtering happens here. Each
  // product gets its number as text, or an empty string without one, then its JSON text and a
  // function that builds its card.
  platform::CardList::Rows rows = platform::cardRows(
      m_controller->shownItems,
      [](const ItemsModel& item) { return item.proId ? QString::number(*item.proId) : QString(); }, shownKey,
      [this](const ItemsModel& item) { return card(item); });
  // The search text travels with the rows, so the list receives both in a single setRows() call.
  rows.selection = m_controller->searchInput.text();
  m_list->setRows(std::move(rows));
}

QWidget* ItemsView::card(const ItemsModel& item) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("itemsCard"));
  card->setFocusPolicy(Qt::StrongFocus);
  QPointer<AppHost> host(&m_host);
  // The details page reads "name" for its title and "image" for its picture, so these keys must
  // match the ones used there. Missing values become empty strings. The tap callback copies the
  // map and keeps no reference to the product.
  const QVariantMap arguments{{QStringLiteral("name"), item.proTrade.value_or(QString())},
                              {QStringLiteral("image"), item.proImage.value_or(QString())},
                              {QStringLiteral("id"), item.proId ? QString::number(*item.proId) : QString()}};
  card->setOnTap([host, arguments] {
    if (!host || !host->router()) return;
    platform::spawn("opening a product", host->router()->toNamed(QStringLiteral("/ItemDetails"), arguments));
  });
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(10, 8, 10, 8);
  line->setSpacing(10);

  line->addWidget(new CustomeImageCircular(
      m_host, productPictureUrl(m_host, item.proImage.value_or(QString())), kPictureSize, kPictureSize));

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // Trade name and dose are joined by one space: "Abc" and "5 mg" give "Abc 5 mg".
  QLabel* title =
      plainLabel(item.proTrade.value_or(QString()) + QLatin1Char(' ') + item.proDose.value_or(QString()),
                 QStringLiteral("itemsTitle"));
  QLabel* price = plainLabel(item.proPrice.value_or(QString()), QStringLiteral("itemsPrice"));
  for (QLabel* label : {title, price}) {
    fontStyle15Bold().applyTo(label);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    texts->addWidget(label);
  }
  // The stretch factor of 1 gives the texts the width left between picture and arrow, which keeps
  // the arrow at the right edge.
  line->addLayout(texts, 1);

  auto* arrow = new QLabel(AppIcons::glyph(AppIcons::kChevronRight));
  arrow->setFont(AppIcons::font(26));
  line->addWidget(arrow);
  return card;
}
