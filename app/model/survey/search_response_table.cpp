/*
 * Keeps the found doctors together with the grid rows made from them.
 */
#include "model/survey/search_response_table.h"

#include "model/survey/survey_data_table.h"

#include "platform/widgets/typed_items.h"

// The rows read the member, not the moved-from argument; doctors is declared first, so it is
// ready.
SearchResponseTable::SearchResponseTable(QList<SurveyModel> list)
    : doctors(std::move(list)), dataGridRows(platform::itemsOf(doctors)) {}

QList<platform::GridColumn> SearchResponseTable::buildRow() {
  return doctorGridColumns(QStringLiteral("Prescribed"), false);
}
