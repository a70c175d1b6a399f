#pragma once

#include "platform/widgets/item_list.h"

#include <QVariant>

#include <functional>

// A list of SurveyDesign rows over outside data (zones, regions, users): drawn lazily, each row
// a picture of its SurveyDesign card, so a long list costs what the rows on screen cost. A click
// on a row, or Enter on the row reached with the arrow keys, runs `onTap` with its item.
//
// Object name: "surveyDesignList".
class SurveyDesignList : public platform::ItemListView {
  Q_OBJECT
 public:
  SurveyDesignList(platform::ItemLabel label, std::function<void(const QVariant& item)> onTap,
                   QWidget* parent = nullptr);

  void setItems(QVariantList items);
  // The rows as they are, read one at a time when a row is drawn (a long list's records, unwrapped).
  void setRows(platform::SharedRows rows);
  int count() const { return itemModel()->rowCount(); }
  QString labelAt(int row) const { return itemModel()->labelAtRow(row); }
  // Runs the row's action as a tap on it does.
  void tapRow(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  platform::ItemLabel m_label;
  std::function<void(const QVariant& item)> m_onTap;
};
