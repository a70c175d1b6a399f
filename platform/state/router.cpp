/*
 * Keeps a navigator's pages and dialogs as one stack of entries and moves it by route name. Names
 * are resolved in the route table, push builds a page and appends its entry, and removeAt takes an
 * entry out again and completes its result, which toNamed and dialogClosed await. m_building marks
 * a page under construction: toNamed, offNamed and offAllNamed put their move off to a later turn
 * while it is above zero. removeAt sends no signal itself, so the moves that call it emit
 * stackChanged afterwards.
 */
#include "platform/state/router.h"

#include "platform/tasks/step_trace.h"

#include "platform/state/dialog_layer.h"
#include "platform/state/navigator.h"
#include "platform/state/page_context.h"
#include "platform/state/snackbar_host.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QWidget>

#include <atomic>

Q_LOGGING_CATEGORY(lcRouter, "velmora.router")

namespace platform {

namespace {
// Entry ids double as registry scopes, so they are unique across every router of the run.
quint64 nextEntryId() {
  // Starts at 1, so the 0 a fresh Entry holds is not handed out.
  static std::atomic<quint64> next{1};
  return next++;
}
}  // namespace

Router::Router(Registry& registry, const RouteTable& routes, Navigator* view, int id, QObject* parent)
    : QObject(parent), m_registry(registry), m_routes(routes), m_view(view), m_id(id) {}

// Goes through removeAt, so results still awaited complete with an empty value and page scopes are
// released; stackChanged is not sent.
Router::~Router() {
  while (!m_entries.empty()) removeAt(m_entries.size() - 1, {});
}

Navigator* Router::view() const { return m_view; }

SnackbarHost* Router::snackbars() const { return m_view ? m_view->snackbars() : nullptr; }

// Skips the dialogs over the highest page: for page, page, dialog the index is 1. Without a page
// it is -1.
int Router::topPageIndex() const {
  for (int i = int(m_entries.size()) - 1; i >= 0; --i)
    if (!m_entries[size_t(i)].dialog) return i;
  return -1;
}

// Builds the page first and appends its entry only afterwards, so a failed build never reaches the
// stack. After a failure, by exception or a null widget, the returned result is already complete.
std::shared_ptr<ResultSlot> Router::push(const RouteDefinition& route, const QString& name,
                                         const QVariant& arguments,
                                         const QMap<QString, QString>& parameters) {
  Entry entry;
  entry.id = nextEntryId();
  entry.name = route.path;
  QWidget* page = nullptr;
  {
    ++m_building;
    // Counts down even when the builder throws something the catch below does not take; a count
    // left above zero would keep later moves waiting.
    const auto building = qScopeGuard([this] { --m_building; });
    Registry::ScopeGuard scope(m_registry, entry.id);
    PageContext context(m_registry, *this, name, route.path, arguments, parameters);
    context.pageParent = m_view;
    try {
      const StepTrace step("build the page", route.path);
      page = route.build(context);
    } catch (const std::exception& error) {
      qCWarning(lcRouter).noquote() << "the page" << route.path << "could not be built:" << error.what();
    }
    entry.backHandler = std::move(context.backHandler);
  }
  if (!page) {
    // The builder may have registered controllers before it failed, and there is no entry whose
    // removal would release them.
    m_registry.releaseScope(entry.id);
    entry.result->complete({});
    return entry.result;
  }
  page->setProperty("velmoraRoute", route.path);
  entry.widget = page;
  // Copied before the entry is moved away on the next line.
  auto result = entry.result;
  m_entries.push_back(std::move(entry));
  if (m_view) {
    const StepTrace step("show the page", route.path);
    m_view->addPage(page, route.transition, route.durationMs);
  }
  emit stackChanged();
  return result;
}

// The entry leaves the stack before its widget goes, so code called from here finds the stack
// without it. A page releases its scope after the navigators inside it are cleared; a dialog has
// no scope to release. The index must be valid.
void Router::removeAt(size_t index, const QVariant& result) {
  Entry entry = std::move(m_entries[index]);
  m_entries.erase(m_entries.begin() + qsizetype(index));
  if (entry.dialog) {
    if (m_view)
      m_view->removeDialogLayer(entry.widget);
    else if (entry.widget)
      entry.widget->deleteLater();
  } else {
    if (m_view)
      m_view->removePage(entry.widget);
    else if (entry.widget)
      entry.widget->deleteLater();
    // The page is deleted later; the pages of a navigator inside it, and their controllers, go now.
    // It is no longer addressed either: a page that replaces the holder may build another one.
    for (const QPointer<Router>& inner : QList<QPointer<Router>>(m_nested)) {
      if (!inner || !entry.widget || !inner->view() || !entry.widget->isAncestorOf(inner->view())) continue;
      // The loop walks a copy of the list, so m_nested can be changed here.
      m_nested.removeAll(inner);
      inner->clear();
    }
    m_registry.releaseScope(entry.id);
  }
  // Comes last, so that whoever waits for it finds the entry gone and a page's controllers
  // released.
  entry.result->complete(result);
}

QCoro::Task<QVariant> Router::toNamed(QString name, QVariant arguments) {
  QMap<QString, QString> parameters;
  const RouteDefinition* route = m_routes.resolve(name, &parameters);
  if (!route) {
    qCWarning(lcRouter).noquote() << "no page for" << name;
    co_return QVariant();
  }
  // Tells after the wait below whether the router still exists.
  QPointer<Router> self(this);
  while (self && self->m_building > 0) {
    // Asked while a page is being built (its builder opened another page at once): pushed now, the
    // new page would go below the one being built.
    auto turn = std::make_shared<ResultSlot>();
    // Queued on the application rather than on this router: a call queued on a router destroyed
    // meanwhile would be dropped, and this wait would not end.
    QMetaObject::invokeMethod(
        qApp, [turn] { turn->complete(QVariant()); }, Qt::QueuedConnection);
    co_await awaitResult(turn);
  }
  if (!self) co_return QVariant();
  // The table may have grown meanwhile: resolve again rather than keep a pointer into it.
  route = m_routes.resolve(name, &parameters);
  if (!route) co_return QVariant();
  std::shared_ptr<ResultSlot> result = push(*route, name, arguments, parameters);
  co_return co_await awaitResult(result);
}

bool Router::offNamed(const QString& name, const QVariant& arguments) {
  QMap<QString, QString> parameters;
  const RouteDefinition* route = m_routes.resolve(name, &parameters);
  if (!route) {
    qCWarning(lcRouter).noquote() << "no page for" << name;
    return false;
  }
  if (m_building > 0) {
    // Asked while a page is being built (its builder started something that ended at once): the
    // move waits until that page is in place.
    QMetaObject::invokeMethod(
        this, [this, name, arguments] { offNamed(name, arguments); }, Qt::QueuedConnection);
    // True means the name was found; the move itself comes on a later turn.
    return true;
  }
  // The handover keeps snackbars while the old page leaves and the new one arrives; otherwise
  // SnackbarHost::setPage would drop them as another page's.
  SnackbarHost* bars = snackbars();
  if (bars) bars->beginHandover();
  const int top = topPageIndex();
  // Removes down to the top page's index, so that page goes too: with page, page, dialog, top is 1
  // and one entry is left.
  if (top >= 0)
    while (int(m_entries.size()) > top) removeAt(m_entries.size() - 1, {});
  push(*route, name, arguments, parameters);
  if (bars) bars->endHandover();
  // push has already signalled if the page was built; this one also reports the removals when it
  // was not.
  emit stackChanged();
  return true;
}

bool Router::offAllNamed(const QString& name, const QVariant& arguments) {
  QMap<QString, QString> parameters;
  const RouteDefinition* route = m_routes.resolve(name, &parameters);
  if (!route) {
    qCWarning(lcRouter).noquote() << "no page for" << name;
    return false;
  }
  if (m_building > 0) {
    QMetaObject::invokeMethod(
        this, [this, name, arguments] { offAllNamed(name, arguments); }, Qt::QueuedConnection);
    return true;
  }
  SnackbarHost* bars = snackbars();
  if (bars) bars->beginHandover();
  while (!m_entries.empty()) removeAt(m_entries.size() - 1, {});
  push(*route, name, arguments, parameters);
  if (bars) bars->endHandover();
  emit stackChanged();
  return true;
}

Router* Router::nested(int id) {
  if (id == m_id) return this;
  for (auto it = m_nested.crbegin(); it != m_nested.crend(); ++it) {
    if (!*it) continue;
    if (Router* found = (*it)->nested(id)) return found;
  }
  return nullptr;
}

void Router::addNested(Router* router) {
  // Routers destroyed since the last call have left null pointers behind.
  m_nested.removeAll(nullptr);
  if (router && router != this && !m_nested.contains(router)) m_nested.append(router);
}

void Router::clear() {
  if (m_entries.empty()) return;
  while (!m_entries.empty()) removeAt(m_entries.size() - 1, {});
  emit stackChanged();
}

void Router::back(const QVariant& result) {
  if (m_entries.empty()) return;
  // Applies only with a page on top, so a dialog over the last page still closes.
  if (!m_entries.back().dialog && pageCount() <= 1) return;  // the last page stays
  removeAt(m_entries.size() - 1, result);
  emit stackChanged();
}

bool Router::closeOver(ScopeId page) {
  if (page == kPermanentScope) return false;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].dialog || m_entries[i].id != page) continue;
    // Already on top: nothing changes, so no signal is sent.
    if (i + 1 == m_entries.size()) return true;
    while (m_entries.size() > i + 1) removeAt(m_entries.size() - 1, {});
    emit stackChanged();
    return true;
  }
  return false;
}

void Router::backGesture() {
  if (m_entries.empty()) return;
  const Entry& top = m_entries.back();
  // A dialog on top takes the gesture even when it is not dismissible, so the page beneath does
  // not react.
  if (top.dialog) {
    if (top.dismissible) closeDialog(top.id);
    return;
  }
  if (top.backHandler) {
    const auto handler = top.backHandler;  // the handler may replace the stack
    handler(false);
    return;
  }
  back();
}

DialogHandle Router::showDialog(QWidget* content, DialogOptions options) {
  Entry entry;
  entry.id = nextEntryId();
  entry.dialog = true;
  entry.name = options.name;
  entry.dismissible = options.barrierDismissible;
  entry.content = content;
  const DialogHandle handle = entry.id;
  // The callback captures the handle, not an index or the entry: the entry is moved into the
  // vector and its position can change.
  auto* layer = new DialogLayer(content, [this, handle, dismissible = options.barrierDismissible] {
    if (dismissible) closeDialog(handle);
  });
  entry.widget = layer;
  m_entries.push_back(std::move(entry));
  if (m_view) {
    m_view->addDialogLayer(layer);
    layer->enter();
  }
  emit stackChanged();
  return handle;
}

bool Router::closeDialog(DialogHandle handle, const QVariant& result) {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (m_entries[i].dialog && m_entries[i].id == handle) {
      // Entries above the closed dialog stay open and move down one place.
      removeAt(i, result);
      emit stackChanged();
      return true;
    }
  }
  return false;
}

bool Router::isDialogOpen(DialogHandle handle) const {
  for (const Entry& entry : m_entries)
    if (entry.dialog && entry.id == handle) return true;
  return false;
}

QCoro::Task<QVariant> Router::dialogClosed(DialogHandle handle) {
  // Shares ownership of the slot, because removeAt discards the entry when the dialog closes.
  std::shared_ptr<ResultSlot> result;
  for (const Entry& entry : m_entries)
    if (entry.dialog && entry.id == handle) result = entry.result;
  if (!result) co_return QVariant();
  co_return co_await awaitResult(result);
}

void Router::closeAllDialogs() {
  bool any = false;
  // Goes from the top down, so an erase shifts only entries already visited: page, dialog, page,
  // dialog becomes page, page.
  for (size_t i = m_entries.size(); i-- > 0;) {
    if (m_entries[i].dialog) {
      removeAt(i, {});
      any = true;
    }
  }
  if (any) emit stackChanged();
}

QList<QWidget*> Router::openDialogs() const {
  QList<QWidget*> list;
  // A dialog whose content widget was destroyed is left out, though its entry is still on the
  // stack.
  for (const Entry& entry : m_entries)
    if (entry.dialog && entry.content) list << entry.content;
  return list;
}

QStringList Router::stackNames() const {
  QStringList names;
  for (const Entry& entry : m_entries)
    names << (entry.dialog ? QStringLiteral("dialog:") + entry.name : entry.name);
  return names;
}

QString Router::currentRoute() const {
  const int top = topPageIndex();
  return top < 0 ? QString() : m_entries[size_t(top)].name;
}

QWidget* Router::currentPage() const {
  const int top = topPageIndex();
  return top < 0 ? nullptr : m_entries[size_t(top)].widget.data();
}

int Router::pageCount() const {
  int count = 0;
  for (const Entry& entry : m_entries) count += entry.dialog ? 0 : 1;
  return count;
}

}  // namespace platform
