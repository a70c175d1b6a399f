#pragma once

#include <QPointer>
#include <QWidget>

class DurgStoreFormCon;
class QCheckBox;
namespace platform {
class Section;
}

// One item row of the invoice form, shown as its own form (the controller's `itemRows` entry): the
// item, the alternative while its box is ticked, the box, and "Qty", "Custom Bounce" and the
// computed "Bounce" side by side. Built for its row and not moved: rows come and go at the end.
//
// Object names: "invoiceItemRow" (with the property "row"), "itemMenu", "alternativeMenu",
// "alternativeCheck", "qtyField", "customBounceField", "bounceField".
class InvoiceItemRow : public QWidget {
  Q_OBJECT
 public:
  InvoiceItemRow(DurgStoreFormCon* controller, int row, QWidget* parent = nullptr);
  int row() const { return m_row; }
  // Shows the alternative picker while the row's box is ticked.
  void refresh();

 private:
  QWidget* buildPicker(bool alternative);

  QPointer<DurgStoreFormCon> m_controller;
  int m_row;
  platform::Section* m_alternative;
  QCheckBox* m_check;
};
