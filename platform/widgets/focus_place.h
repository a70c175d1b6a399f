#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace platform {

class CardList;

// Where a control is, told so that the same control can be found again after it was built anew
// (its card built again after an action, its part of the page rebuilt during a load): the chain of
// its containers up to the window, each by its object name and class and its place among the
// siblings of that name and class, and a card of a card list by its record.
class FocusPlace {
 public:
  FocusPlace() = default;
  explicit FocusPlace(QWidget* control);

  bool isEmpty() const { return m_steps.empty(); }
  // The control itself while it is shown; else the same control in what was built in its place;
  // else, in a card list, the card of the same record or the card that took its row. Null when
  // nothing of the place is left to take the focus.
  QWidget* find() const;

  // The focus of `window` left with a control hidden under it (a list hidden while it reloads):
  // the first to want it back (the list shown again, a dialog opened meanwhile) takes it.
  static void rememberLost(QWidget* window, const FocusPlace& place);
  static FocusPlace takeLost(QWidget* window);

 private:
  struct Step {
    QPointer<QWidget> widget;
    QString name;
    QByteArray className;
    int index = 0;   // among the siblings of that name and class
    QString record;  // of a card: its record and row, in `list`
    int row = -1;
    QPointer<CardList> list;
  };
  static bool usable(const QWidget* widget);
  QWidget* descend(QWidget* from, size_t step) const;

  std::vector<Step> m_steps;  // from the control up to (not including) its window
};

}  // namespace platform
