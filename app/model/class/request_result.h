/*
 * Holds in one variant either a status or the value a request brought, and fold runs the handler
 * for whichever is there.
 */
#pragma once

#include "model/class/statusrequest.h"

#include <utility>
#include <variant>

// Either the failure kind of a request or its value.
template <class T>
class RequestResult {
 public:
  RequestResult(StatusRequest failure) : m_value(failure) {}
  RequestResult(T value) : m_value(std::move(value)) {}

  // Tests which alternative is held, not which status it is: any stored status counts as a
  // failure.
  bool isFailure() const { return std::holds_alternative<StatusRequest>(m_value); }
  // std::get throws std::bad_variant_access when the other alternative is held, so isFailure has
  // to be asked before failure or value.
  StatusRequest failure() const { return std::get<StatusRequest>(m_value); }
  const T& value() const { return std::get<T>(m_value); }
  T& value() { return std::get<T>(m_value); }

  template <class OnFailure, class OnSuccess>
  auto fold(OnFailure&& onFailure, OnSuccess&& onSuccess) const {
    // Both handlers must return types that the conditional operator can bring together, or both
    // return void.
    return isFailure() ? onFailure(failure()) : onSuccess(value());
  }

 private:
  std::variant<StatusRequest, T> m_value;
};
