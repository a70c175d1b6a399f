/*
 * Shows the users held by a UsersView controller as a searchable list of cards. Typing goes to the
 * controller's filterData; when the controller emits updated, rebuild reads its status, its shown
 * rows and the search text and passes them to the list. The page keeps no rows of its own, so the
 * controller stays the one source of what is shown.
 */
#include "view/users/family.h"

#include "app_host.h"
#include "control/users/users_data.h"
#include "control/users/usersview.h"
#include "model/class/json_text.h"
#include "model/design/app_icons.h"
#include "model/design/card.h"
#include "model/design/customimagecircular.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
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
constexpr int kPhotoSize = 56;
}  // namespace

QWidget* Family::build(AppHost& host, platform::PageContext& context) { return new Family(host, context); }

Family::Family(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("familyPage"));
  m_controller = pageController<UsersView>(host, context);
  AppHost* hostPtr = &host;
  // Captures the host and not the page, so the handler does not depend on this widget still
  // existing.
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 10, 10, 10);
  column->setSpacing(8);
  // Without a controller there is no search field, and the list stays in its loading state because
  // rebuild returns early.
  if (m_controller) {
    QPointer<UsersView> controller = m_controller;
    column->addWidget(listSearchField(
        &m_controller->searchInput, QStringLiteral("family"),
        [controller](const QString& text) {
          if (controller) controller->filterData(text);
        },
        [controller] {
          if (!controller) return;
          // Cleared before the loading starts, so a rebuild that follows from it reads an empty
          // search text.
          controller->searchInput.clear();
          platform::spawn("loading the colleagues again", controller->getData());
        }));
  }
  m_list = cardList(QStringLiteral("familyList"));
  m_handling = new HandlingWidget(StatusRequest::loading, m_list);
  // The stretch of 1 gives the list all the height left under the search field.
  column->addWidget(m_handling, 1);

  auto* scaffold = new PageScaffold(
      {.appBar = new MyAppBar(host, QStringLiteral("Family"), false), .body = body, .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &Family::rebuild);
  // Called once by hand after connecting, so that rows the controller already holds appear without
  // waiting for its next signal.
  rebuild();
}

void Family::rebuild() {
  if (!m_controller) return;
  m_handling->setStatus(m_controller->statusRequest);
  // The three functions give a row's id, its whole content as text, and its card. If user 7 moves
  // from zone "A" to "B", the id stays "7" while the compact JSON text differs.
  platform::CardList::Rows rows = platform::cardRows(
      m_controller->shownUsers,
      [](const QJsonObject& row) { return textForm(row.value(QStringLiteral("users_id"))); },
      [](const QJsonObject& row) {
        return QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact));
      },
      [this](const QJsonObject& row) { return card(row); });
  // Has to be set before the next line, which moves rows away.
  rows.selection = m_controller->searchInput.text();
  m_list->setRows(std::move(rows));
}

// Builds one row with the arrow, the texts and the photo. The card has no parent yet; whoever
// places it takes it over.
QWidget* Family::card(const QJsonObject& row) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("familyCard"));
  card->setFocusPolicy(Qt::StrongFocus);
  QPointer<AppHost> host(&m_host);
  // Holds its own copy of the row, as the reference passed to card need not outlive the call. Host
  // and router are tested at the time of the tap.
  card->setOnTap([host, row] {
    if (!host || !host->router()) return;
    platform::spawn("opening a colleague's card",
                    host->router()->toNamed(QStringLiteral("/info"), row.toVariantMap()));
  });
  auto* line = new QHBoxLayout(card);
  line->setContentsMargins(10, 8, 10, 8);
  line->setSpacing(10);

  auto* arrow = new QLabel(AppIcons::glyph(AppIcons::kChevronLeft));
  arrow->setFont(AppIcons::font(26));
  line->addWidget(arrow);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* name = plainLabel(textForm(row.value(QStringLiteral("users_name"))), QStringLiteral("familyName"));
  fontStyle18bold().applyTo(name);
  QLabel* position =
      plainLabel(textForm(row.value(QStringLiteral("users_position"))), QStringLiteral("familyPosition"));
  QLabel* zone = plainLabel(textForm(row.value(QStringLiteral("users_zone"))), QStringLiteral("familyZone"));
  // The name already has its larger style, so the loop skips it there and shares only the
  // alignment and wrapping.
  for (QLabel* label : {name, position, zone}) {
    if (label != name) fontStyle15Bold().applyTo(label);
    // AlignAbsolute keeps the text on the right in a right-to-left layout too, where Qt would
    // otherwise mirror AlignRight to the left.
    label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    label->setWordWrap(true);
    texts->addWidget(label);
  }
  line->addLayout(texts, 1);
  line->addWidget(new CustomeImageCircular(m_host, userPhotoUrl(m_host, row), kPhotoSize, kPhotoSize));
  return card;
}
