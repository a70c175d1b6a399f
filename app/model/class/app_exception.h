#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <optional>

// The application's plain error with an optional message. Its text form, which some snackbars
// show, is "Exception" without a message and "Exception: " followed by the message otherwise.
class AppException : public std::exception {
 public:
  AppException() : m_text("Exception") {}
  explicit AppException(QString message)
      : m_message(std::move(message)), m_text(QStringLiteral("Exception: %1").arg(*m_message).toUtf8()) {}

  const std::optional<QString>& message() const { return m_message; }
  QString text() const { return QString::fromUtf8(m_text); }
  const char* what() const noexcept override { return m_text.constData(); }

 private:
  std::optional<QString> m_message;
  QByteArray m_text;
};

// The text form of any error that reaches a snackbar: AppException's own, else "Exception: " and
// the error's description.
QString errorText(const std::exception& error);
