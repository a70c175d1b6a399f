/*
 * Shows one product as a picture above labelled values, and a second page with the picture alone.
 * The route arguments supply the title and the picture, while the rows come from the controller,
 * whose updated signal runs rebuild() again. rebuild() swaps the section between a waiting
 * indicator and a card list, then fills the list. The full-screen page takes no picture argument:
 * it reads the address from the controller found in the registry.
 */
#include "view/items/itemdetails.h"

#include "app_host.h"
#include "control/items/itemscon.h"
#include "control/items/itemsdetailscon.h"
#include "model/design/card.h"
#include "model/design/customimage.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "model/design/search_list.h"
#include "model/design/waiting.h"
#include "view/page_controller.h"
#include "view/users/user_details.h"

#include "platform/widgets/card_list.h"
#include "platform/widgets/network_image.h"
#include "platform/widgets/section.h"

#include <QJsonDocument>
#include <QVBoxLayout>

namespace {
constexpr int kPictureHeight = 150;
}  // namespace

QWidget* ItemDetails::build(AppHost& host, platform::PageContext& context) {
  return new ItemDetails(host, context);
}

ItemDetails::ItemDetails(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("itemDetailsPage"));
  const QVariantMap arguments = context.arguments.toMap();
  // Kept as fully encoded text, so a space in the path is stored as %20. The same string serves
  // the picture on the card and the tap that opens it.
  m_pictureUrl = productPictureUrl(host, arguments.value(QStringLiteral("image")).toString())
                     .toString(QUrl::FullyEncoded);
  m_controller = pageController<ItemsDetailsCon>(host, context);
  m_body = new platform::Section;
  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, arguments.value(QStringLiteral("name")).toString(), true),
       .body = new ResponsiveDesign(m_body),
       .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  // Connecting covers later changes; the direct call to rebuild() after it shows the state the
  // controller is already in. Without a controller the section stays unfilled.
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &ItemDetails::rebuild);
  rebuild();
}

void ItemDetails::rebuild() {
  if (!m_controller) return;
  // Only loading has its own display. Every other status falls through to the list, with whatever
  // rows the controller holds.
  if (m_controller->statusRequest == StatusRequest::loading) {
    m_body->rebuild(QStringLiteral("loading"), [](QWidget*) { return new WaitingIndicator; });
    return;
  }
  // The builder is what sets m_rows, so it must have run before setRows() below uses the pointer,
  // which starts out null.
  m_body->rebuild(QStringLiteral("rows"), [this](QWidget*) {
    m_rows = cardList(QStringLiteral("itemDetailsList"));
    m_rows->setContentMargins(QMargins(10, 10, 10, 10));
    return m_rows;
  });
  m_rows->setRows(platform::cardRows(
      m_controller->rows,
      [](const ItemsModel& item) { return item.proId ? QString::number(*item.proId) : QString(); },
      [](const ItemsModel& item) {
        return QString::fromUtf8(QJsonDocument(item.toJson()).toJson(QJsonDocument::Compact));
      },
      [this](const ItemsModel& item) { return card(item); }));
}

QWidget* ItemDetails::card(const ItemsModel& item) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("itemDetailsCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(10, 10, 10, 10);

  platform::NetworkImageOptions options;
  options.size = QSize(0, kPictureHeight);
  options.fit = platform::ImageFit::Contain;
  options.fallback = placeholderPicture();
  options.fallbackFit = platform::ImageFit::Contain;
  auto* pictureTap = new Card;
  pictureTap->setObjectName(QStringLiteral("itemDetailsPicture"));
  pictureTap->setFocusPolicy(Qt::StrongFocus);
  auto* pictureBox = new QVBoxLayout(pictureTap);
  pictureBox->setContentsMargins(0, 0, 0, 0);
  pictureBox->addWidget(
      new platform::NetworkImage(imageCache(m_host), QUrl(m_pictureUrl), options, new WaitingIndicator()), 0,
      Qt::AlignCenter);
  QPointer<ItemsDetailsCon> controller = m_controller;
  // The tap callback copies the address and a guarded controller, so it does not depend on this
  // page object.
  const QString url = m_pictureUrl;
  pictureTap->setOnTap([controller, url] {
    if (controller) controller->openImage(url);
  });
  column->addWidget(pictureTap);

  const QList<std::pair<QString, std::optional<QString>>> rows{
      {QStringLiteral("Scientific Name"), item.proScien}, {QStringLiteral("Dose"), item.proDose},
      {QStringLiteral("Price"), item.proPrice},           {QStringLiteral("Dosage Form"), item.proDosage},
      {QStringLiteral("Packaging"), item.proQuan},        {QStringLiteral("Quantity per box"), item.proBox},
      {QStringLiteral("Benefits"), item.proBenefit}};
  // A missing value becomes an empty string, so all seven labels appear for every product.
  for (const auto& [label, value] : rows) column->addWidget(CustomListTile(label, value.value_or(QString())));
  return card;
}

QWidget* BlankForImageItem::build(AppHost& host, platform::PageContext& context) {
  // Without a details controller in the registry the photo page is built with an empty address.
  ItemsDetailsCon* details = context.registry.find<ItemsDetailsCon>();
  return user_details::photoPage(host, details ? details->imageUrl.get() : QString(), context.pageParent);
}
