/*
 * Turns the live state of an application host into plain values that tests can compare, and acts
 * on its widgets as a user would. Most queries go back to the host's router on each call and give
 * empty results while there is no router. The list of shown snackbars is the exception: it grows
 * through the router's change signal, because a snackbar may be gone by the time a test asks. The
 * dialog helpers build on one another, from the full list to the top entry to a click inside it.
 * Two free functions do the same for dropdowns and tooltips.
 */
#include "app_probe.h"

#include "app_host.h"

#include "platform/feedback/feedback.h"
#include "platform/state/router.h"
#include "platform/state/snackbar_host.h"
#include "platform/widgets/searchable_dropdown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace testing_support {

AppProbe::AppProbe(AppHost& host) : m_host(host) {
  if (host.router() && host.router()->snackbars())
    connect(host.router()->snackbars(), &platform::SnackbarHost::changed, this, &AppProbe::record);
  // A snackbar already on screen announced itself before the connection existed, so it is picked
  // up here.
  record();
}

void AppProbe::record() {
  const std::optional<SnackbarInfo> now = snackbar();
  if (!now) return;
  // A snackbar counts once, when it comes on screen.
  const platform::SnackbarHost* host = m_host.router()->snackbars();
  if (host->currentWidget() && host->currentWidget()->property("probeSeen").toBool()) return;
  // The mark lives on the widget, not in the probe's list, so a later change signal for the same
  // widget adds nothing, while an equal text in another widget still counts.
  if (host->currentWidget()) host->currentWidget()->setProperty("probeSeen", true);
  m_shown.append(*now);
}

const QList<platform::Notice>& AppProbe::told() const { return m_host.feedback().told(); }

QStringList AppProbe::stack() const {
  return m_host.router() ? m_host.router()->stackNames() : QStringList();
}

QStringList AppProbe::toldDialogs() const {
  QStringList dialogs;
  for (const platform::Notice& notice : told())
    if (notice.kind != platform::Notice::Kind::snackbar)
      dialogs << notice.title + QLatin1Char('|') + notice.text;
  return dialogs;
}

QList<DialogInfo> AppProbe::dialogs() const {
  QList<DialogInfo> list;
  if (!m_host.router()) return list;
  const QStringList names = m_host.router()->stackNames().filter(QRegularExpression("^dialog:"));
  // Names and contents come from two separate lists and are paired by index, so both must run in
  // the same order.
  const QList<QWidget*> contents = m_host.router()->openDialogs();
  for (qsizetype i = 0; i < contents.size(); ++i) {
    DialogInfo info;
    info.content = contents[i];
    // Drops the seven characters of "dialog:", so "dialog:confirm" gives "confirm"; a content
    // without a matching name keeps an empty one.
    info.name = i < names.size() ? names[i].mid(7) : QString();
    if (auto* title = contents[i]->findChild<QLabel*>(QStringLiteral("dialogTitle")))
      info.title = title->text();
    if (auto* text = contents[i]->findChild<QLabel*>(QStringLiteral("dialogText"))) info.text = text->text();
    list.append(info);
  }
  return list;
}

QStringList AppProbe::dialogTitles() const {
  QStringList titles;
  for (const DialogInfo& dialog : dialogs()) titles << dialog.title;
  return titles;
}

std::optional<DialogInfo> AppProbe::topDialog() const {
  const QList<DialogInfo> list = dialogs();
  if (list.isEmpty()) return std::nullopt;
  // The last entry is taken as the top one, which relies on the router listing its dialogs from
  // bottom to top.
  return list.last();
}

QString AppProbe::topDialogTitle() const {
  const std::optional<DialogInfo> top = topDialog();
  return top ? top->title : QString();
}

bool AppProbe::pressDialogButton(const QString& objectName) const {
  const std::optional<DialogInfo> top = topDialog();
  if (!top) return false;
  auto* button = top->content->findChild<QAbstractButton*>(objectName);
  if (!button) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  // True means that the button was found and clicked, not that the dialog closed.
  return true;
}

std::optional<SnackbarInfo> AppProbe::snackbar() const {
  if (!m_host.router() || !m_host.router()->snackbars()) return std::nullopt;
  const platform::SnackbarRequest* current = m_host.router()->snackbars()->current();
  if (!current) return std::nullopt;
  return SnackbarInfo{current->title, current->message};
}

QList<SnackbarInfo> AppProbe::waitingSnackbars() const {
  QList<SnackbarInfo> list;
  if (!m_host.router() || !m_host.router()->snackbars()) return list;
  for (const platform::SnackbarRequest& request : m_host.router()->snackbars()->waiting())
    list.append({request.title, request.message});
  return list;
}

QStringList AppProbe::shownSnackbarMessages() const {
  QStringList messages;
  for (const SnackbarInfo& info : m_shown) messages << info.message;
  return messages;
}

bool chooseInDropdown(platform::SearchableDropdownBase* dropdown, const QString& text) {
  if (!dropdown) return false;
  dropdown->openMenu();
  auto* list =
      dropdown->menu() ? dropdown->menu()->findChild<QListView*>(QStringLiteral("dropdownList")) : nullptr;
  if (!list) return false;
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    const QModelIndex index = list->model()->index(row, 0);
    if (index.data().toString() != text) continue;
    // The click needs a point inside the viewport, and the row's rectangle is only there once the
    // row is scrolled into view.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    return true;
  }
  return false;
}

QString shownToolTip(QWidget* widget, QPoint at) {
  QToolTip::hideText();
  if (at == QPoint(-1, -1)) at = widget->rect().center();
  QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
  // Sent directly, the event is handled before the call returns, without the usual hover delay.
  QApplication::sendEvent(widget, &event);
  if (!QToolTip::isVisible()) return {};
  // The tooltip's own label shows the text as a label with automatic format does.
  QLabel* tip = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible())
      tip = qobject_cast<QLabel*>(top);
  const QString text = tip ? tip->text() : QToolTip::text();
  QToolTip::hideText();
  if (!Qt::mightBeRichText(text)) return text;
  QTextDocument document;
  // For example, "a<br>b" comes back as two lines, while "a < b" holds no tag and was returned
  // unchanged above.
  document.setHtml(text);
  return document.toPlainText();
}

}  // namespace testing_support
