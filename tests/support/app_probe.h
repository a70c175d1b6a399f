#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <optional>

class AppHost;
class QWidget;
namespace platform {
struct Notice;
class SearchableDropdownBase;
}  // namespace platform

namespace testing_support {

struct DialogInfo {
  QString name;
  QString title;
  QString text;
  QWidget* content = nullptr;
};

struct SnackbarInfo {
  QString title;
  QString message;
  bool operator==(const SnackbarInfo&) const = default;
};

// Reads what the user would see: the main router's stack, the open dialogs and the snackbars (also
// every snackbar shown since the probe was made, since they close by themselves).
class AppProbe : public QObject {
  Q_OBJECT
 public:
  explicit AppProbe(AppHost& host);

  QStringList stack() const;
  QList<DialogInfo> dialogs() const;
  QStringList dialogTitles() const;
  std::optional<DialogInfo> topDialog() const;
  // The title of the top dialog; empty when none is open (between two dialogs, say).
  QString topDialogTitle() const;
  // Presses a button of the top dialog by its object name; false when there is none.
  bool pressDialogButton(const QString& objectName) const;

  std::optional<SnackbarInfo> snackbar() const;
  QList<SnackbarInfo> waitingSnackbars() const;
  const QList<SnackbarInfo>& shownSnackbars() const { return m_shown; }
  // Everything the feedback service was told to show since the start, in order: a question
  // answered by a script included, which never shows.
  const QList<platform::Notice>& told() const;
  // The dialogs among them, "title|text" each, in order.
  QStringList toldDialogs() const;
  QStringList shownSnackbarMessages() const;

 private:
  void record();
  AppHost& m_host;
  QList<SnackbarInfo> m_shown;
};

// Opens the dropdown's menu and clicks the row shown as `text`, as the user does; false when no
// row reads so.
bool chooseInDropdown(platform::SearchableDropdownBase* dropdown, const QString& text);

// Hovers `widget` at `at` (its centre when not given) as the user does and returns the text its
// tooltip shows, read as a person reads it: markup rendered when the tooltip takes its text for
// markup. Empty when no tooltip shows.
QString shownToolTip(QWidget* widget, QPoint at = QPoint(-1, -1));

}  // namespace testing_support
