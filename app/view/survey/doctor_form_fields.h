#pragma once

#include "model/design/form_state.h"

#include "platform/widgets/autocomplete_field.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class AppHost;
class DoctorFormCon;
class QAbstractButton;
class QLabel;
class QVBoxLayout;
class TextController;
namespace platform {
class Section;
}

// What the add and the update forms of a doctor are built from.

// The description of a prescribing status, as the statuses help lists them; "No description
// available." for a text that is none of them.
QString getStatusDescription(const QString& status);

// The statuses help: a dialog titled "Dr's Status" listing each status of AppList.drStatus with its
// description, closed by "Close". Object names "statusesHelp" (the dialog), "statusDescription" (each
// box), "closeStatusesHelp".
void showStatusesHelp(AppHost& host);
// The help button of the status field (a question mark), which opens the statuses help. Object name
// "statusesHelpButton".
QAbstractButton* statusesHelpButton(AppHost& host);

// The region field of the doctor forms, a field of their form. While the regions load, a small
// spinner stands in its place; then a text field over the controller's `region` that offers, as the
// user types, the regions containing the text (letter case counting), headed "Do you mean?". A
// region chosen is written into the field and rebuilds the form; a region typed and never chosen is
// sent as typed. Required either way ("This is required"), also when the regions could not be
// loaded. Object names "regionField", "regionLoading", "regionEditor" (the autocomplete field),
// "regionError".
class RegionField : public QWidget, public FormField {
  Q_OBJECT
 public:
  RegionField(DoctorFormCon* controller, const QString& hint, QWidget* parent = nullptr);

  bool validate() override;
  // Shows the spinner or the field, as the controller's regions call for.
  void refresh();
  platform::AutocompleteField* editor() const { return m_editor; }

 private:
  QWidget* buildEditor();

  QPointer<DoctorFormCon> m_controller;
  QString m_hint;
  platform::Section* m_body;
  QPointer<platform::AutocompleteField> m_editor;
  QLabel* m_error;
};

// Lays out the labelled inputs of a doctor form in one column, each input a field of the form.
class DoctorFormBuilder {
 public:
  DoctorFormBuilder(AppHost& host, FormState* form, QVBoxLayout* column)
      : m_host(host), m_form(form), m_column(column) {}

  // A text field; required ("This is required") unless `required` is false. Enter in it runs
  // `onDone` when given (the form's last field presses the form's button).
  void text(const QString& label, TextController* target, const QString& hint, bool required,
            const QString& objectName, std::function<void()> onDone = {});
  // A single choice of `items` writing the chosen text into `target`; required ("This Is Required")
  // or, with `selectionRequired`, "This is required"; `chosen` shown as chosen at first.
  struct Choice {
    QString label;
    QStringList items;
    QString hint;
    bool searchable = false;
    std::optional<QString> chosen;
    bool selectionRequired = false;
    QAbstractButton* prefixButton = nullptr;
    QString objectName;
  };
  void choice(const Choice& choice, TextController* target);
  // The days off, written into `target` joined by ", "; `valueRequired` refuses an empty choice.
  void daysOff(const QString& label, const QString& hint, const QString& popupTitle, TextController* target,
               bool valueRequired, const QString& objectName);
  void region(const QString& label, DoctorFormCon* controller, const QString& hint);

 private:
  AppHost& m_host;
  FormState* m_form;
  QVBoxLayout* m_column;
};

// The frame both forms share: the two-line heading, a downward arrow and the card that `fill` lays
// the inputs into, with the submit button last. Returns the page's body.
QWidget* doctorFormBody(const QString& heading, const std::function<void(QVBoxLayout* card)>& fill);
