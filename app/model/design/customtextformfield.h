#pragma once

#include "model/class/number_formated.h"
#include "model/design/form_state.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class TextController;
namespace platform {
class GrowingTextEdit;
}

enum class KeyboardKind { text, emailAddress, visiblePassword, number, none };
enum class ValidateMode { onSubmit, onUserInteraction };

// The themed text field of the forms, bound to a TextController that the screen's controller keeps.
// One line when maxLines is 1 (or the text is hidden); otherwise it wraps and grows up to maxLines
// (without limit when none). Enter completes the editing. Without formatters of its own the field
// never takes the character "&".
class CustomTextFormField : public QWidget, public FormField {
  Q_OBJECT
 public:
  struct Options {
    QString hint;
    QString label;
    KeyboardKind keyboard = KeyboardKind::text;
    std::function<void()> onTap;
    bool enabled = true;
    bool hideText = false;
    QWidget* suffix = nullptr;
    std::optional<char16_t> prefixIcon;
    std::function<std::optional<QString>(const QString&)> validator;
    std::function<void()> onDone;
    std::function<void(const QString&)> onChanged;
    std::optional<int> maxLines;
    int horizontalPadding = 20;
    int verticalPadding = 10;
    std::optional<QMargins> padding;
    bool showCursor = true;
    bool readOnly = false;
    bool focusable = true;
    // A field that takes typing and also has a picker (a date typed or picked): Space, Enter and F4
    // open the picker (onTap), as they do in a field filled by its picker alone.
    bool pickerKeys = false;
    std::optional<Qt::LayoutDirection> textDirection;
    std::optional<Formatters> formatters;  // replace the "&" filter when given
    ValidateMode validateMode = ValidateMode::onSubmit;
    FormState* form = nullptr;
    QString objectName;
  };

  CustomTextFormField(TextController* controller, Options options, QWidget* parent = nullptr);

  bool validate() override;
  std::optional<QString> errorText() const;
  QWidget* editor() const;  // the QLineEdit or the growing edit
  bool isSingleLine() const { return m_line != nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showError(const std::optional<QString>& message);
  void fromController(const QString& text);
  void edited(const QString& text);

  QPointer<TextController> m_controller;
  Options m_options;
  Formatters m_formatters;
  QLineEdit* m_line = nullptr;
  platform::GrowingTextEdit* m_multi = nullptr;
  QLabel* m_error;
  QString m_accepted;  // the last text the formatters let in (the growing edit)
  bool m_updating = false;
};
