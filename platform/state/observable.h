#pragma once

#include <QObject>

#include <utility>

namespace platform {

class ObservableBase : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
 signals:
  void changed();
};

// A value with a change signal. set() notifies only when the value really changes; mutate() edits in
// place (lists, maps) and always notifies.
template <class T>
class Observable : public ObservableBase {
 public:
  explicit Observable(T initial = T{}, QObject* parent = nullptr)
      : ObservableBase(parent), m_value(std::move(initial)) {}

  const T& get() const { return m_value; }
  const T& operator()() const { return m_value; }

  void set(T value) {
    if (m_value == value) return;
    m_value = std::move(value);
    emit changed();
  }

  template <class F>
  void mutate(F&& edit) {
    edit(m_value);
    emit changed();
  }

  void refresh() { emit changed(); }

  // Gives the value up without a signal, leaving an empty one: for an owner that is going and hands
  // its long lists to a worker to free (nobody is told of a value nobody will read again).
  T take() { return std::exchange(m_value, T{}); }

 private:
  T m_value;
};

}  // namespace platform
