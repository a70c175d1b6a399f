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

 private:
  T m_value;
};

}  // namespace platform
