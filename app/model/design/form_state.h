#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

// A field of a form: it checks its value and shows (or clears) its own message.
class FormField {
 public:
  virtual ~FormField() = default;
  // Runs the field's validator; shows its message under the field. True when valid.
  virtual bool validate() = 0;
  // Hands the value to the field's save action, when it has one.
  virtual void save() {}
};

// The fields of one form: validated together (every message shown at once) and saved together.
class FormState : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // `widget` is the field's widget; the field leaves the form when the widget goes.
  void add(QWidget* widget, FormField* field);
  // Drops the fields of `root` and of the widgets inside it, at once: a section taken off a form
  // may be deleted only later, and must not be validated meanwhile.
  void removeWithin(QWidget* root);
  bool validate();
  void save();
  int fieldCount() const;

 private:
  struct Entry {
    QPointer<QWidget> widget;
    FormField* field;
  };
  QList<Entry> m_fields;
};
