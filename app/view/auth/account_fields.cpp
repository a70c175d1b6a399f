#include "view/auth/account_fields.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/design/customtextformfield.h"
#include "model/design/datepicker_single.h"
#include "model/design/form_state.h"
#include "model/design/validators.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "platform/state/text_controller.h"

#include "platform/tasks/spawn.h"
#include "platform/widgets/calendar_picker.h"
#include "platform/widgets/plain_tooltip.h"
#include "platform/widgets/section.h"

#include <QFontMetrics>
#include <QPointer>
#include <QPushButton>

namespace account_fields {

namespace {
constexpr QRgb kPhotoChosen = 0xFFFF1100;
constexpr int kPhotoNameWidth = 200;
}  // namespace

QVariantList variants(const QStringList& texts) {
  QVariantList list;
  for (const QString& text : texts) list << text;
  return list;
}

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
  const QVariant key = chosen ? QVariant(*chosen) : QVariant();
  section->rebuild(key, [&](QWidget* shown) -> QWidget* {
    auto* button = qobject_cast<QPushButton*>(shown);
    if (!button) {
      button = new QPushButton;
      button->setObjectName(QStringLiteral("photoButton"));
      button->setCursor(Qt::PointingHandCursor);
      fontStyle14Button().applyTo(button);
      QObject::connect(button, &QPushButton::clicked, button, onTap);
    }
    // A long file name is shortened in its middle, so that the button keeps to a phone-sized
    // window; the tooltip has it whole.
    QString name = chosen ? QFontMetrics(button->font()).elidedText(*chosen, Qt::ElideMiddle, kPhotoNameWidth)
                          : QString();
    button->setToolTip(chosen ? platform::plainToolTip(*chosen) : QString());
    // "&" would mark a shortcut letter in a button's text: the file name shows as it is.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    button->setText(chosen ? QStringLiteral("Image name: ") + name +
                                 QStringLiteral("\n Click again if you want to change")
                           : emptyText);
    const QColor background = chosen ? QColor::fromRgba(kPhotoChosen) : AppColors::accent();
    const QColor ink = chosen ? QColor(Qt::white) : fontStyle14Button().color;
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 17px;"
                       " padding: 8px 18px; min-height: 19px; }")
            .arg(background.name(QColor::HexArgb), ink.name(QColor::HexArgb)));
    return button;
  });
}

}  // namespace account_fields
