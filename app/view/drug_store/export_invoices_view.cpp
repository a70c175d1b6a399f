/*
 * Builds the export form and ties its widgets to an ExportCon, which holds the chosen values and
 * runs the export. Choices flow one way, from each picker's callback into the controller's texts,
 * and the region and item lists are fetched through the controller while their menus are in use.
 * The export button checks the period, resets the progress and starts the export; the controller's
 * progress signal then redraws the label at the bottom. Callbacks hold the controller weakly and
 * do nothing once it is gone.
 */
#include "view/drug_store/export_invoices_view.h"

#include "app_host.h"
#include "control/drug_store/export_con.h"
#include "model/design/app_icons.h"
#include "model/design/buttondownload.h"
#include "model/design/customdropmenumulti.h"
#include "model/design/customtextformfield.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "model/design/shown_picture.h"
#include "model/function/snackexception.h"
#include "model/theme/app_colors.h"
#include "view/auth/auth_picture.h"
#include "view/drug_store/cached_entry_row.h"
#include "view/drug_store/invoice_date_range.h"
#include "view/page_controller.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/section.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {
const QString kPicture = QStringLiteral(":/assets/img/Spreadsheets.png");
constexpr int kPictureHeight = 250;

// An already finished task, for the paths of the export button that have nothing to run but must
// still return one.
QCoro::Task<> nothing() { co_return; }

QVariantList variants(const QStringList& texts) {
  QVariantList list;
  for (const QString& text : texts) list << text;
  return list;
}

// Joins the chosen entries into one filter text. With a key, each entry is a map and the value
// under that key is taken; with a null key the entry is itself the text. Two maps with "region" A
// and B and the separator "," give "A,B". An empty choice gives an empty text, which clears the
// filter.
QString joined(const QVariantList& items, const char* key, const QString& separator) {
  QStringList texts;
  for (const QVariant& item : items)
    texts << (key ? item.toMap().value(QLatin1String(key)).toString() : item.toString());
  return texts.join(separator);
}

QWidget* emptyText(const QString& text) {
  QLabel* label = plainLabel(text, QStringLiteral("exportEmptyChoices"));
  label->setAlignment(Qt::AlignCenter);
  return label;
}
}  // namespace

QWidget* ExportInvoicesView::build(AppHost& host, platform::PageContext& context) {
  return new ExportInvoicesView(host, context);
}

// Must name the same picture and height as the authPicture call in buildForm, since this is what
// gets decoded ahead for it.
ShownPicture ExportInvoicesView::picture() { return authPictureShown(kPicture, kPictureHeight); }

ExportInvoicesView::ExportInvoicesView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent), m_host(host) {
  setObjectName(QStringLiteral("exportInvoicesView"));
  m_controller = pageController<ExportCon>(host, context);
  // Without a controller the page keeps its app bar over an empty body; buildForm dereferences the
  // controller and must not run then.
  auto* body = new ResponsiveDesign(m_controller ? buildForm() : new QWidget);
  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Export Invoices"), true), .body = body});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

QWidget* ExportInvoicesView::buildForm() {
  ExportCon* c = m_controller;
  // Weak copies for the callbacks below, which can fire or resume after the controller or host has
  // been destroyed. The raw pointer serves only during this build.
  const QPointer<ExportCon> controller(c);
  const QPointer<AppHost> host(&m_host);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(10, 16, 10, 24);
  column->setSpacing(10);
  column->addWidget(authPicture(kPicture, kPictureHeight, QStringLiteral("exportPicture")));

  CustomTextFormField::Options date;
  date.label = QStringLiteral("Date");
  // The field opens the range dialog on a tap, so typing, the keyboard and the cursor are all
  // turned off.
  date.keyboard = KeyboardKind::none;
  date.readOnly = true;
  date.showCursor = false;
  date.maxLines = 1;
  date.prefixIcon = AppIcons::kCalendarToday;
  date.objectName = QStringLiteral("exportDateField");
  date.onTap = [controller, host] {
    if (!controller) return;
    // Checks the controller again, because it may go away while the dialog is open, after the
    // check at the tap has passed.
    auto write = [controller](QString first, QString last) {
      if (controller) controller->setDateRange(first, last);
    };
    platform::spawn("picking the export's period", pickInvoiceDateRange(host, write));
  };
  column->addWidget(new CustomTextFormField(&c->dateText, date));

  CustomDropMenuMultiOptions zones;
  zones.label = QStringLiteral("Zone (Optional)");
  zones.items = variants(c->userZoneList);
  zones.onChanged = [controller](const QVariantList& items) {
    // Zones are joined with a comma and a space, regions and items with a bare comma. The region
    // menu also reads this text to tell whether a zone has been chosen.
    if (controller) controller->zoneText.setText(joined(items, nullptr, QStringLiteral(", ")));
  };
  auto* zoneMenu = new CustomDropMenuMulti(zones);
  zoneMenu->setObjectName(QStringLiteral("exportZoneMenu"));
  column->addWidget(zoneMenu);

  CustomDropMenuMultiOptions regions;
  regions.label = QStringLiteral("Region (Optional)");
  regions.searchable = true;
  regions.textAlign = Qt::AlignRight;
  // The search text is taken by value so that it lives in the coroutine's frame during the fetch.
  // Captures live in the lambda object instead, so nothing here touches them after the await.
  regions.loadItems = [controller](QString search) -> QCoro::Task<QVariantList> {
    if (!controller) co_return QVariantList();
    co_return co_await controller->getRegionData(search);
  };
  regions.itemLabel = [](const QVariant& item) {
    return item.toMap().value(QStringLiteral("region")).toString();
  };
  regions.itemView = [](const QVariant& item, bool selected) {
    return regionChoiceRow(item.toMap(), selected);
  };
  regions.emptyView = [controller](const QString&) -> QWidget* {
    // Evaluated each time the empty view is made, so the hint follows the current zone: with none
    // chosen it asks for one, otherwise it reports that no region matched.
    const bool zone = controller && !controller->zoneText.text().isEmpty();
    return emptyText(zone ? QStringLiteral("Region Not Found")
                          : QStringLiteral("Please select the zone first"));
  };
  regions.onChanged = [controller](const QVariantList& items) {
    // Only the "region" value of each chosen map reaches the filter; the rest of the map serves
    // the row drawn by itemView.
    if (controller) controller->regionText.setText(joined(items, "region", QStringLiteral(",")));
  };
  auto* regionMenu = new CustomDropMenuMulti(regions);
  regionMenu->setObjectName(QStringLiteral("exportRegionMenu"));
  column->addWidget(regionMenu);

  CustomDropMenuMultiOptions items;
  items.label = QStringLiteral("Item (Optional)");
  items.searchable = true;
  items.loadItems = [controller](QString search) -> QCoro::Task<QVariantList> {
    if (!controller) co_return QVariantList();
    co_return co_await controller->getItemsData(search);
  };
  items.itemLabel = [](const QVariant& item) {
    return item.toMap().value(QStringLiteral("items")).toString();
  };
  items.emptyView = [controller](const QString&) -> QWidget* {
    // Same scheme as the regions, but the hint depends on the period: an empty date text asks for
    // a range first.
    const bool range = controller && !controller->dateText.text().isEmpty();
    return emptyText(range ? QStringLiteral("No items found") : QStringLiteral("Please select a date range"));
  };
  items.onChanged = [controller](const QVariantList& chosen) {
    if (controller) controller->itemText.setText(joined(chosen, "items", QStringLiteral(",")));
  };
  auto* itemMenu = new CustomDropMenuMulti(items);
  itemMenu->setObjectName(QStringLiteral("exportItemMenu"));
  column->addWidget(itemMenu);

  auto* summary = new QCheckBox(QStringLiteral("Show Summarized Items"));
  summary->setObjectName(QStringLiteral("exportSummaryCheck"));
  summary->setToolTip(QStringLiteral("Check this box to export only summary information."));
  connect(summary, &QCheckBox::toggled, this, [controller](bool checked) {
    if (controller) controller->summary.set(checked);
  });
  column->addWidget(summary);
  QLabel* subtitle = plainLabel(QStringLiteral("Check this box to export only summary information."));
  column->addWidget(subtitle);

  auto* run = new ButtonDownload(
      m_host,
      [controller, host]() -> QCoro::Task<> {
        if (!controller) return nothing();
        // The shown text and both ends of the period must be set; if one is empty, the user gets a
        // message and no export starts.
        if (controller->dateText.text().isEmpty() || controller->startDate.isEmpty() ||
            controller->endDate.isEmpty()) {
          if (host) snackException(*host, QStringLiteral("Please select a date range"));
          return nothing();
        }
        // Clears the percentage or "Download Complete!" left by an earlier export before the new
        // one reports its own progress.
        controller->progress.set(0.0);
        return controller->generateExcelFromApi();
      },
      AppColors::accent(), QStringLiteral("Export"));
  run->button()->setObjectName(QStringLiteral("exportInvoices"));
  column->addWidget(run, 0, Qt::AlignHCenter);

  m_progress = new platform::Section;
  column->addWidget(m_progress);
  // The section has to exist before this connection, since showProgress uses it unchecked. The
  // direct call afterwards draws the current value, as connecting alone does not emit the signal.
  connect(&c->progress, &platform::ObservableBase::changed, this, &ExportInvoicesView::showProgress);
  showProgress();
  column->addStretch(1);
  return box;
}

void ExportInvoicesView::showProgress() {
  ExportCon* c = m_controller;
  if (!c) return;
  const double progress = c->progress.get();
  // Progress counts from 0 to 100, not from 0 to 1: 41.6 is shown as "42%".
  const long shown = std::lround(progress);
  // The first argument is the key of the state shown. Completion gets -1 because a running value
  // can round to 100 as well: 99.7 has the key 100 and reads "100%", while exactly 100.0 has the
  // key -1 and reads "Download Complete!" in green. Zero or less has the key 0 and no label.
  m_progress->rebuild(
      progress == 100.0 ? -1 : (progress > 0 ? int(shown) : 0), [progress, shown](QWidget*) -> QWidget* {
        if (progress <= 0) return nullptr;
        QLabel* label = plainLabel(progress == 100.0 ? QStringLiteral("Download Complete!")
                                                     : QString::number(shown) + QStringLiteral("%"),
                                   QStringLiteral("exportProgress"));
        QFont bold = label->font();
        bold.setBold(true);
        bold.setPixelSize(16);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        if (progress == 100.0) {
          QPalette palette = label->palette();
          palette.setColor(QPalette::WindowText, QColor::fromRgba(0xFF4CAF50));
          label->setPalette(palette);
        }
        return label;
      });
}
