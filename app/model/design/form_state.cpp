/*
 * Holds each field beside a QPointer to its widget, so that the loops can pass over a field whose
 * widget is gone.
 */
#include "model/design/form_state.h"

void FormState::add(QWidget* widget, FormField* field) {
  m_fields.append({widget, field});
  connect(widget, &QObject::destroyed, this, [this, widget] {
    // At this signal the QPointer already reads null, so the null test finds the entry.
    m_fields.removeIf([widget](const Entry& e) { return e.widget == widget || !e.widget; });
  });
}

void FormState::removeWithin(QWidget* root) {
  if (!root) return;
  // isAncestorOf is false for `root` itself, hence its own test.
  m_fields.removeIf(
      [root](const Entry& e) { return !e.widget || e.widget == root || root->isAncestorOf(e.widget); });
}

bool FormState::validate() {
  bool valid = true;
  for (const Entry& entry : std::as_const(m_fields))
    if (entry.widget && !entry.field->validate()) valid = false;
  return valid;
}

void FormState::save() {
  for (const Entry& entry : std::as_const(m_fields))
    if (entry.widget) entry.field->save();
}

int FormState::fieldCount() const {
  int count = 0;
  for (const Entry& entry : m_fields) count += entry.widget ? 1 : 0;
  return count;
}
