/*
 * Shows gallery products as cards that follow the controller's rows. The constructor puts the card
 * list inside a state widget, connects the controller's updated signal to refresh and calls it
 * once; refresh sets the state and hands over the rows with a builder that makes a card from each.
 * The card's buttons then call back into the controller with the row or the document address they
 * were built with.
 */
#include "view/gallery/gallery_item_view.h"

#include "app_host.h"
#include "control/gallery/gallery_item_con.h"
#include "model/class/json_text.h"
#include "model/design/buttons.h"
#include "model/design/card.h"
#include "model/design/centered_flow_layout.h"
#include "model/design/customimage.h"
#include "model/design/list_rows.h"
#include "model/design/search_list.h"
#include "model/function/handlingwidget.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/gallery/gallery_page.h"
#include "view/page_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/card_list.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPictureHeight = 150;
constexpr int kButtonGap = 24;

// A key absent from the row reaches textForm as an undefined value, not as an error.
QString text(const QJsonObject& row, const char* key) { return textForm(row.value(QLatin1String(key))); }

QLabel* line(const QString& text, const QString& objectName) {
  QLabel* label = plainLabel(text, objectName);
  label->setWordWrap(true);
  return label;
}

// Writes the whole row as text, so a change in any field changes the result. QJsonObject keeps its
// keys sorted, so equal rows give equal text.
QString shownKey(const QJsonObject& row) {
  return QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
}
}  // namespace

QWidget* GalleryItemView::build(AppHost& host, platform::PageContext& context) {
  return new GalleryItemView(host, context);
}

GalleryItemView::GalleryItemView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("galleryItemView"));
  m_controller = pageController<GalleryItemCon>(host, context);
  m_list = cardList(QStringLiteral("galleryList"));
  m_list->setContentMargins(QMargins(6, 6, 6, 0));
  m_state = new HandlingWidget(StatusRequest::loading, m_list);
  m_state->setObjectName(QStringLiteral("galleryItems"));
  // The final false keeps the page frame from scrolling, unlike the form pages, which leave it at
  // its default of true.
  layGalleryPage(this, host, QStringLiteral("Gallery"), true, m_state, FloatingButtonDesign(host), false);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &GalleryItemView::refresh);
  // Shows what the controller already holds; rows that arrived before the connection was made
  // would otherwise wait for the next signal.
  refresh();
}

void GalleryItemView::refresh() {
  if (!m_controller) return;
  // Whatever is not loading counts as success, so an empty set of rows gets that status too.
  m_state->setStatus(m_controller->loading ? StatusRequest::loading : StatusRequest::success);
  // The id and the full text go in separately: when a description is edited, the row keeps its id
  // while its shownKey text differs.
  m_list->setRows(platform::cardRows(
      m_controller->rows, [](const QJsonObject& row) { return text(row, "gallery_id"); }, shownKey,
      [this](const QJsonObject& row) { return card(row); }));
}

// Calls m_controller without a check of its own, relying on refresh, which hands out this builder
// only when there is a controller.
QWidget* GalleryItemView::card(const QJsonObject& row) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("galleryCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 10);
  column->setSpacing(6);

  auto* picture =
      new CustomeImage(m_host, m_controller->uploadedFile(text(row, "gallery_image")), kPictureHeight);
  picture->setObjectName(QStringLiteral("galleryPicture"));
  picture->setFixedHeight(kPictureHeight);
  // An explicit minimum width takes precedence over the widget's minimum size hint, so a wide
  // picture cannot hold the card wider than a narrow window.
  picture->setMinimumWidth(1);
  picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  column->addWidget(picture);

  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(12, 4, 12, 4);
  texts->setSpacing(4);
  QLabel* name = line(text(row, "gallery_name"), QStringLiteral("galleryName"));
  fontStyle20w500().applyTo(name);
  texts->addWidget(name);
  texts->addWidget(line(QStringLiteral("Scientific name: ") + text(row, "gallery_sci"),
                        QStringLiteral("galleryScientific")));
  texts->addWidget(line(QStringLiteral("Description: ") + text(row, "gallery_description"),
                        QStringLiteral("galleryDescription")));
  texts->addWidget(line(QStringLiteral("Added By: ") + text(row, "gallery_by"), QStringLiteral("galleryBy")));
  texts->addWidget(
      line(QStringLiteral("Date of upload: ") + text(row, "gallery_date"), QStringLiteral("galleryDate")));
  column->addLayout(texts);

  // The buttons hold a guarded pointer, so a click does nothing once the controller is gone. The
  // row is captured by value, so each button acts on the data its card was built from.
  const QPointer<GalleryItemCon> controller(m_controller);
  QPushButton* update = ActionButton(
      m_host,
      [controller, row] {
        if (controller) controller->openUpdate(row);
      },
      QStringLiteral("Update File"), AppColors::accent());
  update->setObjectName(QStringLiteral("galleryUpdateButton"));
  const QUrl document = m_controller->uploadedFile(text(row, "gallery_file"));
  QPushButton* open = CustomActionButton(
      [controller, document] {
        // A click handler cannot await, so spawn takes the task that openFile returns.
        if (controller) platform::spawn("opening a gallery document", controller->openFile(document));
      },
      QStringLiteral("Open File"), AppColors::accent());
  open->setObjectName(QStringLiteral("galleryOpenButton"));
  QPushButton* remove = ActionButton(
      m_host,
      [controller, row] {
        if (controller) controller->askDelete(row);
      },
      QStringLiteral("Delete File"), AppColors::destructiveRed());
  remove->setObjectName(QStringLiteral("galleryDeleteButton"));
  // One row on a wide window; on a narrow one the buttons wrap rather than run off the card.
  auto* buttons = new QWidget;
  auto* flow = new CenteredFlowLayout(buttons, kButtonGap);
  flow->setContentsMargins(8, 0, 8, 0);
  for (QPushButton* button : {update, open, remove}) flow->addWidget(button);
  column->addWidget(buttons);
  return card;
}
