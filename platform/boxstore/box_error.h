#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// A failure of the box store: a box that cannot be opened or written, an adapter that cannot be
// registered, a record that cannot be read.
class BoxError : public std::runtime_error {
 public:
  explicit BoxError(const QString& message) : std::runtime_error(message.toStdString()) {}
  QString text() const { return QString::fromStdString(what()); }
};

// The record bytes ended early or held something the reader cannot take.
class BoxReadError : public BoxError {
 public:
  using BoxError::BoxError;
};

}  // namespace platform

namespace platform {

// A stored record names a type id that no registered adapter has. The file itself is sound.
class BoxUnknownTypeError : public BoxError {
 public:
  using BoxError::BoxError;
};

}  // namespace platform
