#pragma once

#include "model/class/survey_model.h"

#include "platform/widgets/data_grid.h"

#include <QList>
#include <QVariant>

// The doctors a quick or advanced search found, as their result grid shows them (the columns of
// doctorGridColumns).
class SearchResponseTable {
 public:
  explicit SearchResponseTable(QList<SurveyModel> doctors = {});

  QList<SurveyModel> doctors;
  QVariantList dataGridRows;  // one per doctor, in the reply's order

  // Titled as on "/table", the prescribing status "Prescribed"; every cell centeredTextCell.
  static QList<platform::GridColumn> buildRow();
};
