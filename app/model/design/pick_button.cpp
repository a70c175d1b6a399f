#include "model/design/pick_button.h"

#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include "platform/widgets/plain_tooltip.h"
#include "platform/widgets/section.h"

#include <QFontMetrics>
#include <QPushButton>

namespace {
constexpr QRgb kChosen = 0xFFFF1100;
}  // namespace

void rebuildPickButton(platform::Section* section, const std::optional<QString>& chosen,
                       const QString& emptyText, const QString& chosenPrefix, const QString& objectName,
                       std::function<void()> onTap, int nameWidth) {
  const QVariant key = chosen ? QVariant(*chosen) : QVariant();
  section->rebuild(key, [&](QWidget* shown) -> QWidget* {
    auto* button = qobject_cast<QPushButton*>(shown);
    if (!button) {
      button = new QPushButton;
      button->setObjectName(objectName);
      button->setCursor(Qt::PointingHandCursor);
      fontStyle14Button().applyTo(button);
      QObject::connect(button, &QPushButton::clicked, button, onTap);
    }
    // A long file name is shortened in its middle, so that the button keeps to a phone-sized
    // window; the tooltip has it whole.
    QString name =
        chosen ? QFontMetrics(button->font()).elidedText(*chosen, Qt::ElideMiddle, nameWidth) : QString();
    button->setToolTip(chosen ? platform::plainToolTip(*chosen) : QString());
    // "&" would mark a shortcut letter in a button's text: the file name shows as it is.
    name.replace(QLatin1Char('&'), QStringLiteral("&&"));
    button->setText(chosen ? chosenPrefix + name + QStringLiteral("\n Click again if you want to change")
                           : emptyText);
    const QColor background = chosen ? QColor::fromRgba(kChosen) : AppColors::accent();
    const QColor ink = chosen ? QColor(Qt::white) : fontStyle14Button().color;
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 17px;"
                       " padding: 8px 18px; min-height: 19px; }")
            .arg(background.name(QColor::HexArgb), ink.name(QColor::HexArgb)));
    return button;
  });
}
