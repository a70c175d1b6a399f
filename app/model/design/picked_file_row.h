#pragma once

#include <QString>

#include <functional>

class QWidget;

// A file the user has picked for a form, as the form shows it under its picking button: the file's
// name cut with an ellipsis beside a red delete button (`onRemove`), and below them "Check File"
// (`onCheck`), which opens it.
//
// Object names: "pdfName", "removePdf", "checkFile".
QWidget* pickedFileRow(const QString& path, std::function<void()> onRemove, std::function<void()> onCheck);
