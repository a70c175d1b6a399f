#include "platform/widgets/focus_place.h"

#include "platform/widgets/card_list.h"

#include <QApplication>

namespace platform {

namespace {
QPointer<QWidget> g_lostWindow;
FocusPlace g_lost;

bool sameKind(const QObject* a, const QString& name, const QByteArray& className) {
  return a->objectName() == name && className == a->metaObject()->className();
}

// The card list whose viewport holds `card`, if any.
CardList* listOfCard(const QWidget* card) {
  const QWidget* viewport = card->parentWidget();
  return viewport ? qobject_cast<CardList*>(viewport->parentWidget()) : nullptr;
}
}  // namespace

FocusPlace::FocusPlace(QWidget* control) {
  for (QWidget* at = control; at && !at->isWindow(); at = at->parentWidget()) {
    Step step;
    step.widget = at;
    step.name = at->objectName();
    step.className = at->metaObject()->className();
    if (QWidget* parent = at->parentWidget()) {
      for (const QObject* sibling : parent->children()) {
        if (sibling == at) break;
        if (sibling->isWidgetType() && sameKind(sibling, step.name, step.className) &&
            !static_cast<const QWidget*>(sibling)->isHidden())
          ++step.index;
      }
    }
    if (CardList* list = listOfCard(at); list && list->rowOf(at) >= 0) {
      step.list = list;
      step.row = list->rowOf(at);
      step.record = list->recordAt(step.row);
    }
    m_steps.push_back(step);
  }
}

bool FocusPlace::usable(const QWidget* widget) {
  return widget && widget->isVisible() && widget->isEnabled();
}

QWidget* FocusPlace::find() const {
  if (m_steps.empty()) return nullptr;
  if (usable(m_steps.front().widget)) return m_steps.front().widget;
  // The nearest container still shown, and down again from there.
  for (size_t at = 1; at < m_steps.size(); ++at)
    if (usable(m_steps[at].widget)) return descend(m_steps[at].widget, at - 1);
  return nullptr;
}

// Finds the steps from `step` down to the control under `from`, which holds step + 1.
QWidget* FocusPlace::descend(QWidget* from, size_t step) const {
  QWidget* at = from;
  QWidget* card = nullptr;  // the card passed on the way down, which stands in for its controls
  const auto standIn = [&]() -> QWidget* {
    if (!card) return nullptr;
    if (card->focusPolicy() & Qt::TabFocus) return card;
    for (QWidget* widget : card->findChildren<QWidget*>())
      if ((widget->focusPolicy() & Qt::TabFocus) && usable(widget)) return widget;
    return nullptr;
  };
  for (size_t i = step + 1; i-- > 0;) {
    const Step& wanted = m_steps[i];
    QWidget* next = nullptr;
    if (wanted.list && !wanted.record.isEmpty()) {
      // A card: the one of the same record, else the one that took its row.
      CardList* list = wanted.list;
      next = list->showRecord(wanted.record);
      if (!next && list->count() > 0) next = list->showRow(qMin(wanted.row, list->count() - 1));
      if (!next) return nullptr;
      card = next;
    } else {
      QList<QWidget*> alike;
      for (QObject* child : at->children())
        if (child->isWidgetType() && sameKind(child, wanted.name, wanted.className) &&
            !static_cast<QWidget*>(child)->isHidden())
          alike << static_cast<QWidget*>(child);
      if (!alike.isEmpty()) next = alike.at(qMin(qsizetype(wanted.index), alike.size() - 1));
    }
    if (!next) {
      // Built anew in another shape: the control by its name, when it is the only one of it.
      const Step& control = m_steps.front();
      QWidget* only = nullptr;
      if (!control.name.isEmpty())
        for (QWidget* widget : at->findChildren<QWidget*>(control.name)) {
          if (!usable(widget) || !sameKind(widget, control.name, control.className)) continue;
          if (only) {
            only = nullptr;
            break;
          }
          only = widget;
        }
      return only ? only : standIn();
    }
    at = next;
  }
  return usable(at) ? at : standIn();
}

void FocusPlace::rememberLost(QWidget* window, const FocusPlace& place) {
  g_lostWindow = window;
  g_lost = place;
}

bool FocusPlace::isLostWithin(const QWidget* window, const QWidget* part) {
  if (!window || !part || g_lostWindow != window) return false;
  for (const Step& step : g_lost.m_steps)
    if (step.widget == part) return true;
  return false;
}

FocusPlace FocusPlace::takeLost(QWidget* window) {
  if (!window || g_lostWindow != window) return {};
  FocusPlace place = g_lost;
  g_lost = {};
  g_lostWindow = nullptr;
  return place;
}

void FocusKeeper::leave(QWidget* part) {
  QWidget* focused = QApplication::focusWidget();
  if (!part || !focused || (focused != part && !part->isAncestorOf(focused))) return;
  m_place = FocusPlace(focused);
  FocusPlace::rememberLost(focused->window(), m_place);
  focused->clearFocus();
}

void FocusKeeper::comeBack(QWidget* holder) {
  if (m_place.isEmpty() || !holder) return;
  if (QApplication::focusWidget()) {
    m_place = {};  // taken meanwhile (a dialog, the user): not ours to move
    return;
  }
  QWidget* control = m_place.find();
  if (!control || (control != holder && !holder->isAncestorOf(control))) return;
  FocusPlace::takeLost(holder->window());
  m_place = {};
  control->setFocus(Qt::OtherFocusReason);
}

}  // namespace platform
