/*
 * Shows a range calendar in a dialog and gives the outcome to the caller's callbacks. A shared
 * pair of texts links the two halves: a completed range overwrites it, and "OK" reads it. The "OK"
 * handler does not close the dialog itself, so if neither callback does, the coroutine goes on
 * waiting until the user cancels or taps outside. The look and the buttons come from the
 * single-date dialog.
 */
#include "model/design/daterangepick.h"

#include "app_host.h"
#include "model/design/datepicker_single.h"
#include "model/design/dialog_frame.h"
#include "model/theme/apptextstyle.h"

#include "platform/state/router.h"
#include "platform/widgets/calendar_picker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

Q_LOGGING_CATEGORY(lcDateRange, "velmora.daterange")

namespace {
const QString kTitle = QStringLiteral("Select date range");

// Optional, so that an end the caller left out stays absent until "OK" turns it into an empty
// text.
struct RangeTexts {
  std::optional<QString> first;
  std::optional<QString> last;
};

// Built outside the coroutine: GCC 12 mishandles some brace lists inside coroutine bodies.
platform::DialogHandle openRangeDialog(AppHost& host, platform::Router* router, std::optional<QString> start,
                                       std::optional<QString> end,
                                       std::function<void(QString, QString)> onConfirm,
                                       std::function<void()> afterConfirm, platform::CalendarBounds bounds) {
  auto* frame = new DialogFrame(host, DialogKind::noHeader);
  QLabel* title = dialogLabel(kTitle, QStringLiteral("dialogTitle"));
  fontStyle18bold().applyTo(title);
  frame->body()->addWidget(title);

  auto* column = new QWidget;
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(4);
  auto* picker = new platform::CalendarPicker;
  applyDatePickerLook(*picker);
  picker->setMode(platform::CalendarPicker::Range);
  picker->setBounds(bounds);
  picker->setView(platform::CalendarPicker::Month);
  columnLayout->addWidget(picker);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  QPushButton* cancel = datePickerButton(QStringLiteral("Cancel"), QStringLiteral("dateRangeCancel"));
  QPushButton* ok = datePickerButton(QStringLiteral("OK"), QStringLiteral("dateRangeOk"));
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  columnLayout->addLayout(buttons);
  column->setFixedWidth(picker->width());
  frame->body()->addWidget(column, 0, Qt::AlignHCenter);

  // Both handlers hold the same object, which lives as long as their connections. With a copy in
  // each, "OK" would keep reporting the starting pair.
  auto texts = std::make_shared<RangeTexts>();
  // The caller's texts are neither parsed nor marked in the calendar. "OK" without a new range
  // returns them exactly as they came, in whatever format they had.
  texts->first = start;
  texts->last = end;
  QObject::connect(picker, &platform::CalendarPicker::rangeCompleted, frame,
                   [texts](QDate first, QDate last) {
                     // Padded with zeros, unlike the single-date dialog: 5 March 2024 is
                     // "2024-03-05" here and "2024-3-5" there. Code that reads both has to accept
                     // the two forms.
                     texts->first = first.toString(QStringLiteral("yyyy-MM-dd"));
                     texts->last = last.toString(QStringLiteral("yyyy-MM-dd"));
                   });

  platform::DialogOptions options;
  options.barrierDismissible = true;
  options.name = kTitle;
  const platform::DialogHandle handle = router->showDialog(frame, options);
  // The keys go to the days first: the arrows move through them, Enter presses "OK".
  picker->grid()->setFocus(Qt::PopupFocusReason);
  QPointer<platform::Router> guard(router);
  QObject::connect(cancel, &QPushButton::clicked, frame, [guard, handle] {
    if (guard) guard->closeDialog(handle);
  });
  // The callbacks are kept in the handler and not used up by a click, so while the dialog stays
  // open a second "OK" calls them again.
  QObject::connect(ok, &QPushButton::clicked, frame,
                   [texts, onConfirm = std::move(onConfirm), afterConfirm = std::move(afterConfirm)] {
                     // The pair starts as (start, end), so an entry is empty only where none was given.
                     const QString first = texts->first.value_or(QString());
                     const QString last = texts->last.value_or(QString());
                     // The callers' actions run inside a click: nothing they throw may leave it.
                     try {
                       // Each callback may be empty, and calling an empty std::function throws. If
                       // onConfirm throws, afterConfirm is skipped, so a dialog that relies on it
                       // for closing stays open.
                       if (onConfirm) onConfirm(first, last);
                       if (afterConfirm) afterConfirm();
                     } catch (const std::exception& error) {
                       qCWarning(lcDateRange) << "confirming the range failed:" << error.what();
                     } catch (...) {
                       // Reached by thrown values not derived from std::exception, which have no
                       // what() to log.
                       qCWarning(lcDateRange) << "confirming the range failed";
                     }
                   });
  return handle;
}
}  // namespace

QCoro::Task<> datePickRangeDesign(AppHost& host, std::optional<QString> start, std::optional<QString> end,
                                  std::function<void(QString, QString)> onConfirm,
                                  std::function<void()> afterConfirm, platform::CalendarBounds bounds) {
  platform::Router* router = host.router();
  // Without a router the task completes at once and neither callback is called.
  if (!router) co_return;
  // The callbacks move into the dialog's "OK" handler; from here on the coroutine only waits for
  // the dialog to close.
  const platform::DialogHandle handle = openRangeDialog(
      host, router, std::move(start), std::move(end), std::move(onConfirm), std::move(afterConfirm), bounds);
  co_await router->dialogClosed(handle);
}
