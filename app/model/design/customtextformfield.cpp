/*
 * Keeps a line edit or a growing edit in step with a TextController and filters what the user
 * types. A user's edit passes the formatters, then goes to the controller, to onChanged and, in
 * the onUserInteraction mode, to validation. A change of the controller's text comes back the
 * other way through fromController. Both directions share m_updating, which stops one from
 * answering the other. Validation reads the controller and not the editor, so the text has to be
 * stored there first.
 */
#include "model/design/customtextformfield.h"

#include "model/design/icon_button.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include "platform/state/text_controller.h"
#include "platform/widgets/growing_text_edit.h"
#include "platform/widgets/widget_care.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

namespace {
// Each formatter gets the output of the one before it, while oldText stays the same along the
// chain. One refusal ends the chain and refuses the whole edit; an empty list returns newText
// unchanged.
std::optional<QString> runFormatters(const Formatters& formatters, const QString& oldText,
                                     const QString& newText) {
  std::optional<QString> text = newText;
  for (const auto& formatter : formatters) {
    text = formatter->format(oldText, *text);
    if (!text) return std::nullopt;
  }
  return text;
}

// Lets the formatters decide every edit of a line field, as the user types or pastes.
class FormatterValidator : public QValidator {
 public:
  // The edit is also the validator's QObject parent and deletes it; setValidator() alone does not
  // take ownership.
  FormatterValidator(Formatters formatters, QLineEdit* edit)
      : QValidator(edit), m_formatters(std::move(formatters)), m_edit(edit) {}
  State validate(QString& input, int& pos) const override {
    const std::optional<QString> result = runFormatters(m_formatters, m_edit->text(), input);
    if (!result) return Invalid;
    if (*result != input) {
      // Moves the caret back by the number of characters the formatters took out. If "a&b" with
      // the caret at 2 becomes "ab", the caret goes to 2 - (3 - 2) = 1. The bound keeps it inside
      // the result when more is removed than stood before it.
      pos = qBound(0, pos - int(input.size() - result->size()), int(result->size()));
      input = *result;
    }
    // Intermediate is not used: QLineEdit holds back returnPressed for input that is not
    // acceptable, and then onDone would not run.
    return Acceptable;
  }

 private:
  Formatters m_formatters;
  QLineEdit* m_edit;
};

// Style sheet rules that select on a dynamic property are not evaluated again when it changes;
// unpolishing and polishing makes the style look at the widget afresh.
void repolish(QWidget* widget) {
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}
}  // namespace

CustomTextFormField::CustomTextFormField(TextController* controller, Options options, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_options(std::move(options)) {
  setObjectName(m_options.objectName.isEmpty() ? QStringLiteral("customTextFormField")
                                               : m_options.objectName);
  // An empty list given by the caller counts as a choice: it replaces the "&" filter and lets
  // every text through. Only an absent list brings the filter in.
  m_formatters =
      m_options.formatters ? *m_options.formatters : Formatters{std::make_shared<AmpersandFilter>()};

  auto* column = new QVBoxLayout(this);
  // A given padding replaces the horizontal and vertical values altogether and is not added to
  // them.
  const QMargins outer =
      m_options.padding.value_or(QMargins(m_options.horizontalPadding, m_options.verticalPadding,
                                          m_options.horizontalPadding, m_options.verticalPadding));
  column->setContentsMargins(outer);
  column->setSpacing(4);
  if (!m_options.label.isEmpty()) {
    auto* label = new QLabel(m_options.label);
    label->setObjectName(QStringLiteral("fieldLabel"));
    label->setTextFormat(Qt::PlainText);
    TextStyle grey = fontStyleForLabel();
    grey.color = QColor::fromRgba(AppColors::kGrey);
    grey.applyTo(label);
    column->addWidget(label);
  }

  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  // hideText wins over maxLines, because only QLineEdit has a password mode. An absent maxLines
  // means a growing field, not a single line.
  const bool singleLine = m_options.hideText || (m_options.maxLines && *m_options.maxLines == 1);
  QWidget* editorWidget;
  if (singleLine) {
    m_line = new QLineEdit;
    m_line->setPlaceholderText(m_options.hint);
    m_line->setEchoMode(m_options.hideText ? QLineEdit::Password : QLineEdit::Normal);
    m_line->setValidator(new FormatterValidator(m_formatters, m_line));
    if (m_options.prefixIcon)
      m_line->addAction(fontIcon(*m_options.prefixIcon, 18, AppColors::accent()), QLineEdit::LeadingPosition);
    connect(m_line, &QLineEdit::textChanged, this, &CustomTextFormField::edited);
    connect(m_line, &QLineEdit::returnPressed, this, [this] {
      if (m_options.onDone) m_options.onDone();
    });
    editorWidget = m_line;
  } else {
    m_multi = new platform::GrowingTextEdit(m_options.maxLines);
    m_multi->setPlaceholderText(m_options.hint);
    connect(m_multi, &QPlainTextEdit::textChanged, this, [this] { edited(m_multi->toPlainText()); });
    connect(m_multi, &platform::GrowingTextEdit::submitted, this, [this] {
      if (m_options.onDone) m_options.onDone();
    });
    if (m_options.prefixIcon) {
      auto* icon = new QLabel;
      icon->setPixmap(fontIcon(*m_options.prefixIcon, 18, AppColors::accent()).pixmap(18, 18));
      row->addWidget(icon);
    }
    editorWidget = m_multi;
  }
  editorWidget->setObjectName(QStringLiteral("fieldEditor"));
  fontStyle16TextField().applyTo(editorWidget);
  if (m_options.textDirection) editorWidget->setLayoutDirection(*m_options.textDirection);
  // These are hints to an input method such as an on-screen keyboard and filter nothing; what may
  // be entered is decided by the formatters.
  if (m_options.keyboard == KeyboardKind::number) editorWidget->setInputMethodHints(Qt::ImhDigitsOnly);
  if (m_options.keyboard == KeyboardKind::emailAddress)
    editorWidget->setInputMethodHints(Qt::ImhEmailCharactersOnly);
  // A field without a keyboard is filled by its tap action alone (the date and time pickers).
  const bool readOnly = m_options.readOnly || m_options.keyboard == KeyboardKind::none;
  if (m_line) m_line->setReadOnly(readOnly);
  if (m_multi) m_multi->setReadOnly(readOnly);
  if (!m_options.showCursor) editorWidget->setCursor(Qt::PointingHandCursor);
  if (!m_options.focusable) editorWidget->setFocusPolicy(Qt::NoFocus);
  editorWidget->setEnabled(m_options.enabled);
  editorWidget->installEventFilter(this);
  // In a scroll area the viewport receives the mouse events, while the keys go to the edit that
  // has the focus, so the filter has to watch both.
  if (m_multi) m_multi->viewport()->installEventFilter(this);
  row->addWidget(editorWidget, 1);
  // Once the row joins the column, the suffix is a child of this field and is deleted with it.
  if (m_options.suffix) row->addWidget(m_options.suffix);
  column->addLayout(row);

  m_error = new QLabel;
  m_error->setObjectName(QStringLiteral("fieldError"));
  m_error->setTextFormat(Qt::PlainText);
  m_error->setWordWrap(true);
  fontStyleForError().applyTo(m_error);
  m_error->hide();
  column->addWidget(m_error);

  if (m_controller) {
    // The signal tells only of later changes, so the present text is copied in by hand. The
    // editor's signals are already connected; m_updating keeps this first fill from being taken
    // for a user's edit.
    fromController(m_controller->text());
    connect(m_controller, &TextController::textChanged, this, &CustomTextFormField::fromController);
  }
  if (m_options.form) m_options.form->add(this, this);
}

// The constructor creates exactly one of the two editors and neither pointer changes afterwards,
// so the result is not null once the field is built.
QWidget* CustomTextFormField::editor() const { return m_line ? static_cast<QWidget*>(m_line) : m_multi; }

void CustomTextFormField::fromController(const QString& text) {
  if (m_updating) return;
  m_updating = true;
  // Setting an equal text again would still move the caret and clear the undo history.
  if (m_line && m_line->text() != text) m_line->setText(text);
  if (m_multi && m_multi->toPlainText() != text) m_multi->setPlainText(text);
  // Taken over without asking the formatters: this is the text a refused edit returns to.
  m_accepted = text;
  m_updating = false;
}

void CustomTextFormField::edited(const QString& typed) {
  if (m_updating) return;
  QString text = typed;
  if (m_multi) {
    // The growing edit has no validator: the formatters are applied after the edit, and a refused
    // edit is undone.
    const std::optional<QString> result = runFormatters(m_formatters, m_accepted, typed);
    QTextCursor cursor = m_multi->textCursor();
    // Read before setPlainText(), which sends the caret back to the start.
    const int position = cursor.position();
    if (!result || *result != typed) {
      // setPlainText() emits textChanged at once, which would enter this method again.
      m_updating = true;
      const QString keep = result ? *result : m_accepted;
      m_multi->setPlainText(keep);
      cursor = m_multi->textCursor();
      // If "&" typed inside "ab" is refused, the caret goes from 2 in "a&b" to 2 - (3 - 2) = 1 in
      // "ab". A refused backspace shifts it the other way: from 2 in "ab" to 2 - (2 - 3) = 3 in
      // "abc".
      cursor.setPosition(qBound(0, position - int(typed.size() - keep.size()), int(keep.size())));
      m_multi->setTextCursor(cursor);
      m_updating = false;
      text = keep;
    }
    // The controller has not seen the refused text, so there is nothing to pass on or to validate.
    if (!result) return;
    m_accepted = text;
  }
  // Keeps fromController quiet while the controller reports this text. The flag is cleared before
  // onChanged runs, so a callback that sets the controller's text still reaches the editor.
  m_updating = true;
  if (m_controller) m_controller->setText(text);
  m_updating = false;
  if (m_options.onChanged) m_options.onChanged(text);
  if (m_options.validateMode == ValidateMode::onUserInteraction) validate();
}

bool CustomTextFormField::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && m_options.onTap && m_options.enabled) {
    // The tap runs after the field handled it, so that a picker opens over a settled field.
    m_options.onTap();
  }
  // A field filled by its tap alone (a picker's) opens it from the keyboard too.
  const bool pickerField =
      m_options.onTap && m_options.enabled &&
      (m_options.readOnly || m_options.keyboard == KeyboardKind::none || m_options.pickerKeys);
  if (event->type() == QEvent::KeyPress && pickerField) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Space:
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_F4:
        m_options.onTap();
        // Consumes the key, so Space types nothing and Enter does not lead to onDone, even in a
        // field that also takes typing.
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

std::optional<QString> CustomTextFormField::errorText() const {
  // isHidden() tells the label's own state; isVisible() would also be false whenever a parent is
  // not shown, and the message would be lost.
  if (m_error->isHidden()) return std::nullopt;
  return m_error->text();
}

// With no controller, or after it was deleted, an empty text is checked, whatever the editor
// shows. Without a validator the field passes and an earlier message is cleared.
bool CustomTextFormField::validate() {
  const QString text = m_controller ? m_controller->text() : QString();
  const std::optional<QString> message = m_options.validator ? m_options.validator(text) : std::nullopt;
  showError(message);
  return !message;
}

void CustomTextFormField::showError(const std::optional<QString>& message) {
  m_error->setText(message.value_or(QString()));
  platform::setShownWithParent(m_error, message.has_value());
  QWidget* edit = editor();
  // The look changes only when an error appears or goes, not when one message replaces another. An
  // unset property reads as false, so a field that has had no error is not polished again.
  if (edit->property("validationError").toBool() != message.has_value()) {
    edit->setProperty("validationError", message.has_value());
    repolish(edit);
  }
}
