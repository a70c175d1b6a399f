/*
 * Runs a refill for a picker and signals `changed` before and after it, with the flags set first
 * so that a listener reads the new state.
 */
#include "control/msl/lookup_picker.h"

#include "app_host.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMslPickers, "velmora.msl.pickers")

LookupPicker::LookupPicker(AppHost& host, QObject* parent) : QObject(parent), m_host(host) {}

QCoro::Task<> LookupPicker::reloadWith(Refill refill) { return reload(QPointer<LookupPicker>(this), refill); }

QCoro::Task<> LookupPicker::reload(QPointer<LookupPicker> self, Refill refill) {
  if (!self) co_return;
  const QPointer<AppHost> host(&self->m_host);
  self->m_loading = true;
  emit self->changed();
  bool reached = true;
  try {
    co_await refill(*host);
  } catch (const std::exception& error) {
    reached = false;
    qCInfo(lcMslPickers) << "a list was not reloaded:" << error.what();
  }
  if (!self) co_return;
  self->m_loading = false;
  // A failed reload does not take back an earlier one that succeeded: once true, the flag stays
  // true.
  self->m_reloaded = self->m_reloaded || reached;
  emit self->changed();
}
