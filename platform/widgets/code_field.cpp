/*
 * Spreads a short code over a row of one-character line edits that act as one input. The boxes
 * hold the only copy of the text; each passes its keys, pastes and composed text to the field
 * along with its own index. Whatever adds characters ends in enter(), which writes the boxes,
 * moves the focus and then checks whether the code is complete. Deletions go around enter(), so
 * they report nothing.
 */
#include "platform/widgets/code_field.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include "platform/widgets/widget_care.h"

namespace platform {

namespace {
// The characters of `text` that can take a box, one code point each (a character outside the
// basic plane is one character, not two halves).
QStringList characters(const QString& text) {
  QStringList list;
  for (const char32_t point : text.toUcs4()) {
    // Only control characters are dropped: "12\n3" gives "1", "2", "3", while a space or a dash
    // counts as a character.
    if (QChar::category(point) == QChar::Other_Control) continue;
    list << QString::fromUcs4(&point, 1);
  }
  return list;
}
}  // namespace

// One box: it edits nothing by itself and hands every key to the field.
class CodeField::Box : public QLineEdit {
 public:
  Box(CodeField* field, int index) : m_field(field), m_index(index) {
    // A drop would insert its whole text into one box without going through enter().
    setAcceptDrops(false);
    setDragEnabled(false);
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Paste)) {
      m_field->paste(QApplication::clipboard()->text());
    } else if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)) {
      // These two leave the text as it is, so the line edit's own handling can run.
      QLineEdit::keyPressEvent(event);
    } else if (event->key() == Qt::Key_Backspace) {
      m_field->backspace(m_index);
    } else if (event->key() == Qt::Key_Delete) {
      clear();
    } else if (event->key() == Qt::Key_Left) {
      m_field->focusBox(m_index - 1);
    } else if (event->key() == Qt::Key_Right) {
      m_field->focusBox(m_index + 1);
    } else if (event->key() == Qt::Key_Home) {
      m_field->focusBox(0);
    } else if (event->key() == Qt::Key_End) {
      m_field->focusBox(m_field->length() - 1);
    } else if (!characters(event->text()).isEmpty() && !(event->modifiers() & Qt::ControlModifier)) {
      m_field->enter(m_index, event->text());
    } else {
      // Enter, Escape and the shortcuts belong to the page.
      event->ignore();
      // Returns before accept() below, so the ignored key goes on to the parent widget. Enter gets
      // here because its text is a control character, which characters() drops.
      return;
    }
    event->accept();
  }

  void inputMethodEvent(QInputMethodEvent* event) override {
    // What an input method composes shows only once it is committed, as typed text.
    if (!event->commitString().isEmpty()) m_field->enter(m_index, event->commitString());
    event->accept();
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu menu;
    QAction* paste = menu.addAction(QStringLiteral("Paste"));
    paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
    // A dismissed menu returns null, which never equals the action, so nothing is pasted.
    if (menu.exec(event->globalPos()) == paste) m_field->paste(QApplication::clipboard()->text());
  }

  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);
    selectAll();  // the next character replaces the one shown
  }

 private:
  CodeField* m_field;
  int m_index;
};

CodeField::CodeField(Options options, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("codeField"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  // The gap comes from addSpacing alone: by default five boxes take 5 * (40 + 8) = 240 pixels
  // between the two stretches.
  row->setSpacing(0);
  row->addStretch(1);
  const QString style =
      QStringLiteral(
          "QLineEdit { border: 1px solid %1; border-radius: 4px; background: transparent; color: %2;"
          " padding: 0px; } QLineEdit:focus { border: 2px solid %1; }")
          .arg(options.outline.name(QColor::HexArgb), options.text.name(QColor::HexArgb));
  QFont font = this->font();
  font.setPixelSize(20);
  // At least one box is made whatever the length asked for, which focusFirstEmpty() needs for its
  // last().
  for (int i = 0; i < qMax(1, options.length); ++i) {
    auto* box = new Box(this, i);
    box->setObjectName(QStringLiteral("codeBox%1").arg(i));
    box->setAccessibleName(QStringLiteral("Character %1 of the code").arg(i + 1));
    box->setFixedSize(options.boxWidth, options.boxHeight);
    box->setAlignment(Qt::AlignCenter);
    box->setInputMethodHints(options.hints);
    box->setFont(font);
    box->setStyleSheet(style);
    row->addWidget(box);
    row->addSpacing(options.gap);
    // Appended in creation order, so the index a box was given is its place in this list.
    m_boxes << box;
  }
  row->addStretch(1);
}

QString CodeField::code() const {
  QString joined;
  // An empty box leaves no mark: "1", "", "3" joins to "13", so only isComplete() tells whether a
  // place is missing.
  for (const QLineEdit* box : m_boxes) joined += box->text();
  return joined;
}

bool CodeField::isComplete() const {
  for (const QLineEdit* box : m_boxes)
    if (box->text().isEmpty()) return false;
  return true;
}

void CodeField::paste(const QString& text) { enter(0, text); }

void CodeField::focusFirstEmpty() {
  for (QLineEdit* box : m_boxes) {
    if (box->text().isEmpty()) {
      focusWhenShown(box);
      return;
    }
  }
  focusWhenShown(m_boxes.last());
}

// With five boxes, "789" entered at box 3 fills boxes 3 and 4 and drops the 9; the index is then
// 5, past the end, so the focus is cleared.
void CodeField::enter(int index, const QString& text) {
  const QStringList entered = characters(text);
  if (entered.isEmpty()) return;
  int at = index;
  for (const QString& character : entered) {
    if (at >= length()) break;
    m_boxes[at]->setText(character);
    ++at;
  }
  if (at < length()) {
    focusBox(at);
  } else {
    // The focused box need not be the last: a paste fills from box 0 wherever it was made.
    for (QLineEdit* box : m_boxes)
      if (box->hasFocus()) box->clearFocus();
  }
  // Comes last, so a receiver finds the boxes filled and the focus moved. Replacing one character
  // of a full code reports again.
  if (isComplete()) emit completed(code());
}

void CodeField::backspace(int index) {
  QLineEdit* box = m_boxes.value(index);
  if (!box) return;
  if (!box->text().isEmpty()) {
    // The character goes, and the focus moves back to the box before, as after typing it moved on.
    box->clear();
    focusBox(index - 1);
    return;
  }
  // The first box has none before it, and the index below would be -1.
  if (index == 0) return;
  m_boxes[index - 1]->clear();
  focusBox(index - 1);
}

void CodeField::focusBox(int index) {
  // Lets callers pass index - 1 or index + 1 unchecked: the arrows stop at either end and do not
  // wrap round.
  if (index < 0 || index >= length()) return;
  m_boxes[index]->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform
