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
  // True while the focus of `window` is lost that way from a control inside `part`.
  static bool isLostWithin(const QWidget* window, const QWidget* part);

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

// Keeps the focus of a part of a page that is hidden or built again for a while (a list hidden
// while it reloads, a choice built again after a change): while the part is away the focus goes
// nowhere, rather than on to the next control of the window (the app bar's back button, which the
// next Space would press); when the part is back, the focus goes to the same control in it, unless
// something else took the focus meanwhile.
class FocusKeeper {
 public:
  // Before `part` is hidden or retired: takes the focus out of it, when it is there.
  void leave(QWidget* part);
  // Once the part is back under `holder` (shown again, or built again): gives the focus back when
  // the control is there again; else keeps waiting for the next time.
  void comeBack(QWidget* holder);
  bool isWaiting() const { return !m_place.isEmpty(); }

 private:
  FocusPlace m_place;
};

}  // namespace platform
