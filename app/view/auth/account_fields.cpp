/*
 * Gives the account forms their shared parts: conversions between lists of strings and of
 * variants, a required date field filled by a picker instead of typing, and the photo button. The
 * forms keep the text controllers and form state that they pass in.
 */
#include "view/auth/account_fields.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/design/customtextformfield.h"
#include "model/design/datepicker_single.h"
#include "model/design/form_state.h"
#include "model/design/pick_button.h"
#include "model/design/validators.h"
#include "platform/state/text_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/calendar_picker.h"

#include <QPointer>

namespace account_fields {

QVariantList variants(const QStringList& texts) {
  QVariantList list;
  for (const QString& text : texts) list << text;
  return list;
}

// The way back from variants(), with order, duplicates and length kept. An item that QVariant
// cannot convert to a string becomes an empty one.
QStringList texts(const QVariantList& items) {
  QStringList list;
  for (const QVariant& item : items) list << item.toString();
  return list;
}

// A date field that opens the date picker in its decade view on `display`.
CustomTextFormField* dateField(AppHost& host, TextController* text, FormState* form, const QString& hint,
                               QDate display, const QString& objectName) {
  CustomTextFormField::Options options;
  options.hint = hint;
  options.keyboard = KeyboardKind::none;
  options.prefixIcon = AppIcons::kCalendarToday;
  options.readOnly = true;
  options.showCursor = false;
  options.maxLines = 1;
  options.validator = requiredTextValidator;
  options.form = form;
  options.objectName = objectName;
  // A tap can come long after this function has returned, so the host and the text controller are
  // held by guarded pointers. If either is gone, the tap does nothing.
  QPointer<AppHost> guard(&host);
  QPointer<TextController> field(text);
  options.onTap = [guard, field, display] {
    if (guard && field)
      platform::spawn("picking a date",
                      datePickSingle(*guard, field, display, platform::CalendarPicker::Decade));
  };
  return new CustomTextFormField(text, options);
}

void rebuildPhotoButton(platform::Section* section, const std::optional<QString>& chosen,
                        const QString& emptyText, std::function<void()> onTap) {
  rebuildPickButton(section, chosen, emptyText, QStringLiteral("Image name: "), QStringLiteral("photoButton"),
                    std::move(onTap));
}

}  // namespace account_fields
