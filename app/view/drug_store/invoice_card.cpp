/*
 * Turns an invoice into a card of icon-and-text rows, and a download's share into a small progress
 * box. Small helpers first reduce the model's optional fields to plain strings, so a missing value
 * becomes an empty text and most rows need no check of their own. Both functions return a widget
 * without a parent, which the caller has to place or delete.
 */
#include "view/drug_store/invoice_card.h"

#include "model/design/card.h"
#include "model/design/list_rows.h"
#include "model/design/waiting.h"
#include "model/theme/app_colors.h"
#include "view/drug_store/invoice_widget.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {
using namespace invoice_icons;

const QColor kRed = QColor::fromRgba(0xFFF44336);
const QColor kGreen = QColor::fromRgba(0xFF4CAF50);

QString text(const std::optional<QString>& value) { return value.value_or(QString()); }
QString number(const std::optional<qint64>& value) { return value ? QString::number(*value) : QString(); }
// Puts each entry of a joined list on its own line: "A, B" becomes two lines. Only a comma
// followed by a space splits, so "A,B" stays on one.
QString lines(const std::optional<QString>& value) {
  return text(value).replace(QStringLiteral(", "), QStringLiteral("\n"));
}

// Picks icon and colour from the stored status by exact, case-sensitive comparison: "Pending"
// gives a red hourglass and "Rejection" a red cancel sign. The name becomes the row's object name,
// which tells the two approvals apart.
InvoiceWidget* approval(const std::optional<QString>& value, const char* name) {
  const QString shown = text(value);
  const bool pending = shown == QLatin1String("Pending");
  const bool rejected = shown == QLatin1String("Rejection");
  auto* row = new InvoiceWidget(shown,
                                pending    ? kHourglass
                                : rejected ? kCancel
                                           : kCheckCircle,
                                pending || rejected ? kRed : kGreen);
  row->setObjectName(QString::fromLatin1(name));
  return row;
}
}  // namespace

QWidget* invoiceCard(const InvoicesModel& invoice, QWidget* actions) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("invoiceCard"));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(8);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);

  // The pharmacy's icon in the accent, its name in the card's own text colour: the pale accent
  // cannot be read on a white card.
  auto* heading = new InvoiceWidget(text(invoice.invoicePharmacy), kPharmacy, AppColors::accent());
  heading->setObjectName(QStringLiteral("invoiceHeading"));
  QFont bold = heading->label()->font();
  bold.setPixelSize(18);
  bold.setBold(true);
  heading->label()->setFont(bold);
  QPalette ink = heading->label()->palette();
  // Taken from the application's palette, because the label's own may already carry the accent
  // passed to the widget above.
  ink.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
  heading->label()->setPalette(ink);
  column->addWidget(heading);
  column->addWidget(new InvoiceWidget(number(invoice.invoiceId), kNumbers));
  column->addWidget(new InvoiceWidget(lines(invoice.invoiceDrugstoreName), kStore));
  column->addWidget(new InvoiceWidget(lines(invoice.invoiceItems), kList));
  column->addWidget(new InvoiceWidget(number(invoice.invoiceGeneralBounce), kPercent));
  column->addWidget(new InvoiceWidget(text(invoice.invoiceTimestamp), kDateRange));
  // Notes need a non-empty text, which also guarantees that the optional holds a value before it
  // is dereferenced.
  if (!text(invoice.invoiceNotes).isEmpty())
    column->addWidget(new InvoiceWidget(*invoice.invoiceNotes, kNote));
  // Tests only that a value is present, so an empty but present date range still gets its row.
  if (invoice.invoiceDateRange) column->addWidget(new InvoiceWidget(*invoice.invoiceDateRange, kDateRange));
  column->addWidget(new InvoiceWidget(text(invoice.invoiceBy), kPerson));
  column->addWidget(approval(invoice.invoiceApprove1, "invoiceApprove1"));
  column->addWidget(approval(invoice.invoiceApprove2, "invoiceApprove2"));
  column->addWidget(new InvoiceWidget(QStringLiteral("In Progress"), kProgress));
  // The stretch gives the text column all spare width; the actions keep their own width and are
  // centred vertically.
  row->addLayout(column, 1);
  // The layout hands the actions to the card as a child, so they are destroyed with it. Null
  // leaves the text column alone in the row.
  if (actions) row->addWidget(actions, 0, Qt::AlignVCenter);
  return card;
}

QWidget* invoiceDownloadProgress(double share) {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("invoiceDownloadProgress"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new WaitingIndicator(25));
  // The share is a fraction, rounded to the nearest whole percent: 0.426 reads "43%". It is not
  // clamped, so a share above 1 would read above 100%.
  auto* percent = plainLabel(QString::number(std::lround(share * 100)) + QStringLiteral("%"),
                             QStringLiteral("invoiceDownloadPercent"));
  percent->setAlignment(Qt::AlignCenter);
  column->addWidget(percent);
  return box;
}
