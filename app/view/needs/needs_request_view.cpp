/*
 * Lists help requests as cards whose wording and button depend on the user's role. The constructor
 * finds the controller, puts the list inside a status widget and connects the controller's updated
 * signal to rebuild(), which passes the status on and hands the list its rows. Each row has an id,
 * a text that changes with the card's content, and a callback into card(). A card's button calls
 * back into the controller; the rows are set again only when updated arrives.
 */
#include "view/needs/needs_request_view.h"

#include "app_host.h"
#include "control/needs/needs_request_con.h"
#include "model/design/buttondownload.h"
#include "model/design/card.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/search_list.h"
#include "model/function/handlingwidget.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "view/page_controller.h"

#include "platform/widgets/card_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// A task with nothing to do, for the button's callback, which has to return a task even when the
// controller is gone.
QCoro::Task<> nothing() { co_return; }
}  // namespace

QWidget* NeedsRequsetView::build(AppHost& host, platform::PageContext& context) {
  return new NeedsRequsetView(host, context);
}

// An invalid date gives "0/0/0", since QDate returns 0 for each of its parts.
QString NeedsRequsetView::dayText(const QDateTime& when) {
  const QDate day = when.date();
  return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

NeedsRequsetView::NeedsRequsetView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("needsRequestPage"));
  m_controller = pageController<NeedsRequestCon>(host, context);
  // The back handler holds the host and not the page, so it does not depend on this widget still
  // being there.
  AppHost* hostPtr = &host;
  context.setBackHandler([hostPtr](bool didPop) { popToHome(*hostPtr, didPop); });

  m_list = cardList(QStringLiteral("needsList"));
  m_list->setSpacing(8);
  m_list->setContentMargins(QMargins(10, 8, 10, 8));
  m_handling = new HandlingWidget(StatusRequest::loading, m_list);
  auto* scaffold = new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Need Request"), false),
                                     .body = m_handling,
                                     .scroll = false});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
  if (m_controller) connect(m_controller, &platform::Controller::updated, this, &NeedsRequsetView::rebuild);
  // Draws the state the controller already has; an update sent before the connection above would
  // otherwise not show.
  rebuild();
}

void NeedsRequsetView::rebuild() {
  if (!m_controller) return;
  m_handling->setStatus(m_controller->statusRequest);
  const bool representative = m_controller->isRepresentative();
  m_list->setRows(platform::cardRows(
      m_controller->needs,
      [](const NeedsModel& request) {
        // A request without an id goes by the text "null", the same text its "Done" button sends.
        return request.notificationId ? QString::number(*request.notificationId) : QStringLiteral("null");
      },
      [representative](const NeedsModel& request) {
        // The role leads the text because it decides the title and the button, though it is not
        // part of the request. Each value follows a 0x1f separator, and a null is written as 0x1e
        // so that it differs from an empty text: a leader's request with the values "a" and null
        // gives l, 0x1f, a, 0x1f, 0x1e.
        QString key(representative ? u'r' : u'l');
        for (const auto& [name, value] : request.toJson())
          key += u'\x1f' + (value.isNull() ? QStringLiteral("\x1e") : value.toString());
        return key;
      },
      [this](const NeedsModel& request) { return card(request); }));
}

QWidget* NeedsRequsetView::card(const NeedsModel& request) {
  const bool representative = m_controller->isRepresentative();
  auto* card = new Card;
  card->setObjectName(QStringLiteral("needsCard"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 10, 12, 4);
  column->setSpacing(4);

  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  const QString titleText =
      representative ? QStringLiteral("Request for:\n") + request.notificationPage.value_or(QString())
                     : request.notificationBody.value_or(QString());
  QLabel* title = plainLabel(titleText, QStringLiteral("needsTitle"));
  title->setWordWrap(true);
  fontStyle15Bold().applyTo(title);
  texts->addWidget(title);
  QLabel* content =
      plainLabel(request.notificationContent.value_or(QString()), QStringLiteral("needsContent"));
  content->setWordWrap(true);
  fontStyle15().applyTo(content);
  texts->addWidget(content);
  row->addLayout(texts, 1);
  // Without a timestamp the day label stays, but empty.
  const QString when = request.notificationTimestamp ? dayText(*request.notificationTimestamp) : QString();
  QLabel* day = plainLabel(when, QStringLiteral("needsDay"));
  fontStyle15Grey().applyTo(day);
  row->addWidget(day, 0, Qt::AlignTop);
  column->addLayout(row);

  QPointer<NeedsRequestCon> controller = m_controller;
  // The button can be pressed long after this call, so it keeps its own copy and not the reference
  // to the list's entry.
  const NeedsModel copy = request;
  const QString id =
      request.notificationId ? QString::number(*request.notificationId) : QStringLiteral("null");
  auto* button = new ButtonDownload(
      m_host,
      [controller, representative, copy, id]() -> QCoro::Task<> {
        if (!controller) return nothing();
        return representative ? controller->sendReminder(copy) : controller->needsDone(id);
      },
      AppColors::accent(), representative ? QStringLiteral("Reminder") : QStringLiteral("Done"));
  button->button()->setObjectName(representative ? QStringLiteral("needsReminderButton")
                                                 : QStringLiteral("needsDoneButton"));
  column->addWidget(button);
  return card;
}
