#pragma once

#include "platform/state/registry.h"
#include "platform/state/result_slot.h"
#include "platform/state/route_table.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace platform {

class Navigator;
class SnackbarHost;

using DialogHandle = quint64;

struct DialogOptions {
  bool barrierDismissible = true;  // a tap outside, the back gesture or Escape closes it
  QString name;                    // for diagnostics and tests
};

// One navigator's page stack with its dialogs, moved by route name.
//
// Pages are built inside their own registry scope, so the controllers a page registers while it is
// built are released when its route is removed. Removed pages are deleted later, after their
// controllers were released and before the page that replaces them is built.
class Router : public QObject {
  Q_OBJECT
 public:
  Router(Registry& registry, const RouteTable& routes, Navigator* view, int id = 0,
         QObject* parent = nullptr);
  ~Router() override;

  int id() const { return m_id; }
  Navigator* view() const;
  Registry& registry() const { return m_registry; }
  const RouteTable& routes() const { return m_routes; }
  SnackbarHost* snackbars() const;

  // Opens the page on top; completes with the result it is closed with (nothing when it is
  // closed otherwise, or at once when the name reaches no page). Asked while a page is being built,
  // it opens the page once that one is in place, as the other moves do.
  QCoro::Task<QVariant> toNamed(QString name, QVariant arguments = {});
  // Replaces the page on top (and the dialogs over it). False when the name reaches no page.
  bool offNamed(const QString& name, const QVariant& arguments = {});
  // Removes every page and dialog, then shows the named page alone. False when the name reaches no
  // page; the stack is then left as it was.
  bool offAllNamed(const QString& name, const QVariant& arguments = {});
  // Closes the dialog or page on top, with an optional result. The last page stays.
  void back(const QVariant& result = {});
  // Makes the page `page` of this navigator (its entry, the scope its controllers were registered
  // in) the top again, for a page that closes or replaces itself once something it awaited is
  // done: whatever was opened over it meanwhile (a picker, a dialog, another page) is closed
  // first, without a result. False when that page is no longer open; nothing is closed then.
  bool closeOver(ScopeId page);
  // The back gesture (Alt+Left, the mouse's back button): closes a dismissible dialog, or hands a
  // refusing page to its handler, or closes the page on top.
  void backGesture();

  DialogHandle showDialog(QWidget* content, DialogOptions options = {});
  // Closes that dialog wherever it is in the stack; a handle that is no longer open does nothing.
  bool closeDialog(DialogHandle handle, const QVariant& result = {});
  bool isDialogOpen(DialogHandle handle) const;
  QCoro::Task<QVariant> dialogClosed(DialogHandle handle);
  void closeAllDialogs();
  QList<QWidget*> openDialogs() const;  // their content widgets, bottom first

  // Page names and dialogs, bottom first; a dialog reads "dialog:" followed by its name.
  QStringList stackNames() const;
  QString currentRoute() const;
  QWidget* currentPage() const;
  int pageCount() const;

  // The navigator with `id` inside one of this router's pages (a tabbed screen's body), looked up
  // through the nested navigators too; while several exist, the one built last. 0 is this one.
  Router* nested(int id);
  // A navigator built inside one of this router's pages: its pages go with that page, and their
  // controllers are released with it, before the page that replaces it is built.
  void addNested(Router* router);
  // Removes every page and dialog at once.
  void clear();

  // Asks the application to switch between its light and dark themes.
  void changeThemeMode(bool dark) { emit themeModeChanged(dark); }

 signals:
  void stackChanged();
  void themeModeChanged(bool dark);

 private:
  struct Entry {
    quint64 id = 0;
    bool dialog = false;
    QString name;
    QPointer<QWidget> widget;   // the page, or the dialog's layer
    QPointer<QWidget> content;  // a dialog's content
    std::shared_ptr<ResultSlot> result = std::make_shared<ResultSlot>();
    std::function<void(bool)> backHandler;
    bool dismissible = true;
  };

  std::shared_ptr<ResultSlot> push(const RouteDefinition& route, const QString& name,
                                   const QVariant& arguments, const QMap<QString, QString>& parameters);
  void removeAt(size_t index, const QVariant& result);
  int topPageIndex() const;

  Registry& m_registry;
  const RouteTable& m_routes;
  QPointer<Navigator> m_view;
  int m_id;
  std::vector<Entry> m_entries;
  int m_building = 0;                // pages being built right now
  QList<QPointer<Router>> m_nested;  // oldest first
};

}  // namespace platform
