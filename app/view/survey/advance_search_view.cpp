/*
 * Builds a doctor search form whose inputs feed one SearchCon. The zone menu is checked by itself,
 * while the three text fields share one condition held in the controller, so a single typed field
 * satisfies them all. Menu and fields are tied to the controller's formKey, and the button hands
 * over to searchResponse(). Callbacks hold the controller through a QPointer, so one that fires
 * after its destruction does not touch it.
 */
#include "view/survey/advance_search_view.h"

#include "app_host.h"
#include "control/survey/search_con.h"
#include "model/constant/applist.h"
#include "model/design/buttondownload.h"
#include "model/design/card.h"
#include "model/design/customdropmenu.h"
#include "model/design/customtextformfield.h"
#include "model/design/list_rows.h"
#include "model/design/page_scaffold.h"
#include "model/design/responsive.h"
#include "model/design/validators.h"
#include "model/theme/app_colors.h"
#include "view/page_controller.h"

#include "platform/state/page_context.h"
#include "platform/widgets/async_button.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// Finishes at once, giving the search button a valid task to return when the controller is gone.
QCoro::Task<> nothing() { co_return; }

// One of the three texts of which at least one must have been typed (an emptied field counts).
void addTermField(QVBoxLayout* card, SearchCon* controller, TextController* target, const QString& label,
                  const QString& hint, const QString& objectName, std::function<void()> onDone = {}) {
  card->addWidget(CustomTextLabel(label));
  CustomTextFormField::Options options;
  options.hint = hint;
  options.maxLines = 1;
  options.form = &controller->formKey;
  options.objectName = objectName;
  options.onDone = std::move(onDone);
  const QPointer<SearchCon> guard(controller);
  options.validator = [guard](const QString&) -> std::optional<QString> {
    // The field's own text is ignored: once lastTypedText is set by typing in Pharmacy, Name and
    // Speciality pass too; while it is unset, all three show the message.
    if (guard && guard->lastTypedText) return std::nullopt;
    return QStringLiteral("Please fill either Name, Pharmacy or Speciality");
  };
  const QPointer<TextController> field(target);
  options.onChanged = [guard, field](const QString& text) {
    // The field goes along with its text, because the three inputs share this callback and the
    // controller must tell them apart.
    if (guard && field) guard->typed(*field, text);
  };
  card->addWidget(new CustomTextFormField(target, options));
}
}  // namespace

QWidget* AdvanceSearchView::build(AppHost& host, platform::PageContext& context) {
  return new AdvanceSearchView(host, context);
}

AdvanceSearchView::AdvanceSearchView(AppHost& host, platform::PageContext& context)
    : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("advanceSearchView"));
  auto* scaffold = new PageScaffold({.body = form(host, pageController<SearchCon>(host, context))});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}

QWidget* AdvanceSearchView::form(AppHost& host, SearchCon* controller) {
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("advanceSearchForm"));
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(10, 16, 10, 16);
  auto* card = new Card;
  auto* inside = new QVBoxLayout(card);
  inside->setContentsMargins(10, 10, 10, 20);
  inside->setSpacing(8);
  column->addWidget(card);
  column->addStretch(1);
  // Everything below dereferences the controller, so without one the page ends here with an empty
  // card.
  if (!controller) return new ResponsiveDesign(body);

  inside->addWidget(CustomTextLabel(QStringLiteral("Zone")));
  CustomDropMenuOptions zone;
  for (const QString& name : AppList::zonesList()) zone.items << name;
  zone.hint = QStringLiteral("Zone of the Dr.");
  zone.searchable = true;
  // Text already held by the controller becomes the selection; when it is empty, selectedItem
  // stays unset rather than becoming an empty choice.
  if (!controller->zoneController.text().isEmpty()) zone.selectedItem = controller->zoneController.text();
  zone.validator = [](const QVariant& item) { return requiredFieldValidator(item); };
  const QPointer<SearchCon> guard(controller);
  zone.onChanged = [guard](const QVariant& item) {
    if (guard) guard->chooseZone(item.toString());
  };
  auto* zoneMenu = new CustomDropMenu(zone, &controller->formKey);
  zoneMenu->setObjectName(QStringLiteral("searchZone"));
  inside->addWidget(zoneMenu);

  addTermField(inside, controller, &controller->nameController, QStringLiteral("Name"),
               QStringLiteral("Name of the Dr."), QStringLiteral("searchName"));
  addTermField(inside, controller, &controller->pharmacyController, QStringLiteral("Pharmacy name"),
               QStringLiteral("Enter pharmacy name"), QStringLiteral("searchPharmacy"));
  // Enter in the last field presses "Search", built after it.
  auto submit = std::make_shared<QPointer<QPushButton>>();
  // The lambda shares the holder, which is still empty here and is filled once the button exists.
  // Enter then goes through click(), so it does nothing while the button is disabled or after it
  // is destroyed.
  addTermField(inside, controller, &controller->specialityController, QStringLiteral("Speciality"),
               QStringLiteral("Enter the speciality"), QStringLiteral("searchSpeciality"), [submit] {
                 if (*submit) (*submit)->click();
               });

  auto* search = new ButtonDownload(
      host,
      [guard]() -> QCoro::Task<> {
        // This lambda is not a coroutine: it passes on the task it gets, so its captured guard is
        // not needed after the call returns.
        if (!guard) return nothing();
        return guard->searchResponse();
      },
      AppColors::accent(), QStringLiteral("Search"));
  *submit = search->button();
  search->button()->setObjectName(QStringLiteral("searchButton"));
  inside->addSpacing(10);
  inside->addWidget(search, 0, Qt::AlignHCenter);
  return new ResponsiveDesign(body);
}
