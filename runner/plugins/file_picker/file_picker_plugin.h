#pragma once

#include "engine/channels.h"

#include <QFileDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// The native side of file picking: the desktop's file dialog, opened without blocking (window
// modal over the application's window) and answered when the user closes it.
//
// Method "pickFiles" {type: "any" (default), "image" or "custom"; allowedExtensions: texts of
// letters and digits, for "custom"; allowMultiple: boolean; dialogTitle: text} -> null when the
// user cancels, else [{path, name, size}] for the chosen files. Errors: "invalid-arguments", and
// "already_active" while a dialog of an earlier call is still open.
class FilePickerPlugin : public QObject {
  Q_OBJECT
 public:
  // The window the dialog belongs to; null gives a dialog of its own.
  using ParentWindow = std::function<QWidget*()>;

  explicit FilePickerPlugin(ParentWindow parentWindow = {}, QObject* parent = nullptr);

  static FilePickerPlugin* registerWith(engine::Channels& channels, QObject* owner,
                                        ParentWindow parentWindow = {});

  // The name filters of a call, or nothing when its arguments are not valid. Empty: every file.
  static std::optional<QStringList> nameFilters(const QVariantMap& arguments);

  // The dialog of the call now waiting for the user; null when none is open.
  QFileDialog* dialog() const { return m_dialog; }

  void handle(const QString& method, const QVariant& arguments, const engine::ChannelReply& reply);

 signals:
  void dialogOpened(QFileDialog* dialog);

 private:
  ParentWindow m_parentWindow;
  QPointer<QFileDialog> m_dialog;
};
