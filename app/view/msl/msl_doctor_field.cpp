/*
 * Provides a type-ahead field for doctors that gives way to a loading block while the cache loads.
 * mslDoctorField() returns a section whose content is rebuilt from the cache's loading and
 * unavailable flags, and a new search widget is added to the form when it is made. The choice is
 * kept in the caller's text controllers and not in the widget, so it survives a rebuild, and
 * validation reads it from there.
 */
#include "view/msl/msl_doctor_field.h"

#include "control/msl/msl_doctor_cache.h"
#include "model/design/doctor_suggestion.h"
#include "model/design/form_state.h"
#include "model/design/list_messages.h"
#include "model/design/list_rows.h"
#include "model/design/waiting.h"
#include "model/theme/apptextstyle.h"

#include "platform/state/text_controller.h"
#include "platform/widgets/autocomplete_field.h"
#include "platform/widgets/section.h"
#include "platform/widgets/typed_items.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QString kUnavailable =
    QStringLiteral("The Dr's list could not be loaded. Choose the Med. Rep. again to retry.");

// Widget and form field in one object, so the form can ask it directly whether a doctor has been
// chosen.
class MslDoctorSearch : public QWidget, public FormField {
 public:
  MslDoctorSearch(MslDoctorCache* cache, const MslDoctorFieldTargets& targets, bool unavailable)
      : m_targets(targets) {
    setObjectName(QStringLiteral("mslDoctorField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);  // in line with the form's other fields
    column->setSpacing(4);
    m_field = new platform::AutocompleteField(targets.search);
    m_field->setHint(QStringLiteral("Name of Doctor's"));
    fontStyle16TextField().applyTo(m_field->editor());
    m_field->setDebounceMs(300);
    const QPointer<MslDoctorCache> guarded(cache);
    // The cache is tested at each query; once it has gone, the field simply gets no suggestions.
    m_field->setSource([guarded](QString query) -> QCoro::Task<QVariantList> {
      co_return guarded ? guarded->doctorItems(query) : QVariantList();
    });
    m_field->setItemView(platform::reading<DrNameForMSL>(
        [](const DrNameForMSL& doctor) { return doctorSuggestionTile(doctor); }));
    m_field->setItemLabel(platform::reading<DrNameForMSL>(
        [](const DrNameForMSL& doctor) { return doctor.surveyName.value_or(QString()); }));
    m_field->setWaitingView([] { return new WaitingIndicator(10); });
    // An empty result can mean a failed load or no match, and the flag picks the text. It can be
    // captured by value because a change of the flag changes the section's key and so calls for a
    // new widget.
    m_field->setEmptyView([unavailable](const QString&) -> QWidget* {
      return messageBlock(unavailable ? kUnavailable : QStringLiteral("Dr. Not Found."), QString(), {});
    });
    const QPointer<MslDoctorSearch> self(this);
    connect(m_field, &platform::AutocompleteField::chosen, this, [self](const QVariant& item) {
      if (self && platform::carries<DrNameForMSL>(item)) self->choose(platform::itemAs<DrNameForMSL>(item));
    });
    column->addWidget(m_field);
    if (unavailable) {
      // The doctors the box kept are another zone's: the user is told why none are offered.
      QLabel* notice = plainLabel(kUnavailable, QStringLiteral("mslDoctorUnavailable"));
      notice->setWordWrap(true);
      fontStyleForError().applyTo(notice);
      column->addWidget(notice);
    }
    m_error = plainLabel(QString(), QStringLiteral("mslDoctorError"));
    fontStyleForError().applyTo(m_error);
    m_error->hide();
    column->addWidget(m_error);
  }

  // Typing alone does not pass. With "Sam" typed and no doctor chosen, the doctor name is still
  // empty, so the error appears and the result is false. A null doctorName target also counts as
  // not chosen.
  bool validate() override {
    const bool chosen = m_targets.doctorName && !m_targets.doctorName->text().isEmpty();
    m_error->setText(chosen ? QString() : QStringLiteral("Please select the name of the doctor"));
    m_error->setVisible(!chosen);
    return chosen;
  }

 private:
  // Targets that are null are skipped. Values the doctor lacks are written as empty text, so the
  // zone or region of an earlier choice cannot remain beside the new name. The error goes at once,
  // without waiting for the next validation.
  void choose(const DrNameForMSL& doctor) {
    const QString name = doctor.surveyName.value_or(QString());
    if (m_targets.search) m_targets.search->setText(name);
    if (m_targets.doctorName) m_targets.doctorName->setText(name);
    if (m_targets.zone) m_targets.zone->setText(doctor.surveyZone.value_or(QString()));
    if (m_targets.region) m_targets.region->setText(doctor.surveyRegion.value_or(QString()));
    m_error->clear();
    m_error->hide();
  }

  MslDoctorFieldTargets m_targets;
  platform::AutocompleteField* m_field;
  QLabel* m_error;
};
}  // namespace

// Both cache and form may be null. Without a cache nothing triggers a rebuild, and the field stays
// in its normal state with no suggestions; without a form it is not registered anywhere.
platform::Section* mslDoctorField(MslDoctorCache* cache, MslDoctorFieldTargets targets, FormState* form) {
  auto* section = new platform::Section;
  const QPointer<FormState> guardedForm(form);
  // Replaced content is taken off the form here, so that the form does not go on validating a
  // field the user can no longer see.
  section->setOnRetire([guardedForm](QWidget* old) {
    if (guardedForm) guardedForm->removeWithin(old);
  });
  const QPointer<MslDoctorCache> guarded(cache);
  const QPointer<platform::Section> self(section);
  auto rebuild = [self, guarded, targets, guardedForm] {
    if (!self) return;
    const bool loading = guarded && guarded->loading();
    // Loading takes precedence, which leaves three possible keys: {true, false} while loading,
    // {false, true} when unavailable and {false, false} when ready. A change of unavailable during
    // a load therefore does not alter the key.
    const bool unavailable = !loading && guarded && guarded->unavailable();
    const QVariant key = QVariantList{loading, unavailable};
    self->rebuild(key, [guarded, targets, guardedForm, loading, unavailable](QWidget*) -> QWidget* {
      if (loading)
        return loadingBlock(QStringLiteral("Please wait while loading Dr's list"),
                            QStringLiteral("mslDoctorLoading"), 25, 10);
      auto* search = new MslDoctorSearch(guarded, targets, unavailable);
      // The same object is passed twice, once as the widget and once as the form field.
      if (guardedForm) guardedForm->add(search, search);
      return search;
    });
  };
  if (cache) {
    QObject::connect(&cache->loading, &platform::ObservableBase::changed, section, rebuild);
    QObject::connect(&cache->unavailable, &platform::ObservableBase::changed, section, rebuild);
  }
  // The signals report changes only, so the first content has to be asked for here.
  rebuild();
  return section;
}
