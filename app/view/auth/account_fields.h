#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

class AppHost;
class CustomTextFormField;
class FormState;
class TextController;
namespace platform {
class Section;
}

// The fields the account forms share (the personal information of a new account, the profile
// edit).
namespace account_fields {

QVariantList variants(const QStringList& texts);
QStringList texts(const QVariantList& items);

// A required, read-only date field whose tap opens the date picker in its decade view on `display`.
CustomTextFormField* dateField(AppHost& host, TextController* text, FormState* form, const QString& hint,
                               QDate display, const QString& objectName);

// The photo button in `section`: `emptyText` on the accent while no photo is chosen; red with "Image
// name: " and the chosen file's name (shortened in its middle, whole in the tooltip) once one is.
// One button throughout, so that it keeps the focus when a photo is chosen. Object name
// "photoButton".
void rebuildPhotoButton(platform::Section* section, const std::optional<QString>& chosen,
                        const QString& emptyText, std::function<void()> onTap);

}  // namespace account_fields
