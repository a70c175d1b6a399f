/*
 * Lays out a cached doctor's three optional texts as one parentless row, which the caller must
 * give a parent or delete.
 */
#include "model/design/doctor_suggestion.h"

#include "model/class/cached_doctor.h"
#include "model/design/list_rows.h"
#include "model/theme/apptextstyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

QWidget* doctorSuggestionTile(const CachedDoctorFields& doctor) {
  auto* row = new QWidget;
  row->setObjectName(QStringLiteral("doctorSuggestionTile"));
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(12, 6, 12, 6);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  // One line each, cut with an ellipsis: every suggestion row is as high as the first.
  QLabel* name = elidedLabel(doctor.surveyName.value_or(QString()), QStringLiteral("suggestionTitle"));
  fontStyle15Bold().applyTo(name);
  QLabel* pharmacy =
      elidedLabel(doctor.surveyPharmacy.value_or(QString()), QStringLiteral("suggestionSubtitle"));
  fontStyle13W500().applyTo(pharmacy);
  texts->addWidget(name);
  texts->addWidget(pharmacy);
  // Stretch 1 hands the spare width to the two texts, so the region keeps its own size and the
  // name and pharmacy are what gets cut.
  layout->addLayout(texts, 1);
  // An absent region still adds a label, with no text.
  QLabel* region = plainLabel(doctor.surveyRegion.value_or(QString()), QStringLiteral("suggestionTrailing"));
  fontStyle13W500().applyTo(region);
  layout->addWidget(region);
  return row;
}
