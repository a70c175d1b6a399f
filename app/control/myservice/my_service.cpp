#include "control/myservice/my_service.h"

#include "app_host.h"
#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"
#include "model/theme/theme_services.h"

#include "engine/channels.h"
#include "engine/plugin_channels.h"
#include "platform/boxstore/box_store.h"
#include "platform/preferences/preferences.h"

#include <stdexcept>

MyService::MyService(AppHost& host, QObject* parent) : QObject(parent), m_host(host) {}

platform::BoxStore* MyService::boxStore() const { return m_host.registry().find<platform::BoxStore>(); }

QCoro::Task<MyService*> MyService::init() {
  co_await _initializePreferences();
  co_await _initializeBoxStore();
  _initializeThemeController();
  co_return this;
}

QCoro::Task<> MyService::_initializePreferences() {
  m_preferences = co_await platform::Preferences::open(m_host.channels(), this);
  m_host.registry().adopt<MyService>(this);
}

QCoro::Task<> MyService::_initializeBoxStore() {
  const engine::ChannelResult folder = co_await m_host.channels().call(
      engine::plugin_channels::kPathProvider, QStringLiteral("getApplicationDocumentsDirectory"));
  if (!folder.ok || folder.value.toString().isEmpty())
    throw std::runtime_error(QStringLiteral("no data folder: %1").arg(folder.errorMessage).toStdString());
  auto* store = new platform::BoxStore(folder.value.toString());
  m_host.registry().adopt<platform::BoxStore>(store);
  store->registerAdapter(std::make_unique<DrnameForTestAdapter>());
  store->registerAdapter(std::make_unique<NotesModelAdapter>());
  store->registerAdapter(std::make_unique<DrNameForMSLAdapter>());
  // Every box the first pages use is read on a worker, after the first frame: a reader that comes
  // before its content waits for it (a box read at once would cost the splash's frame its time). The
  // small ones go first; the zone's doctors (twenty thousand in a large zone) after them, which the
  // doctor search awaits. The owners of the lookup caches are read by the first cache filled.
  store->openBoxInBackground(QStringLiteral("item"));
  // A firm's notifications run to tens of thousands: kept as their stored bytes, compressed, and
  // read on a worker.
  if (platform::Box* notifications = store->openBoxInBackground(QStringLiteral("notifications"),
                                                                platform::BoxStore::Content::keptAsBytes))
    notifications->setKeepsWrittenBytes(true);
  store->openBoxInBackground(QStringLiteral("MyBox"));
  store->openBoxInBackground(QStringLiteral("lookupOwners"));
}

void MyService::_initializeThemeController() {
  m_host.registry().put<ThemeController>([this] { return new ThemeController(m_host.registry()); });
}

QCoro::Task<> initializeApp(AppHost& host) {
  auto* service = new MyService(host);
  try {
    MyService* initialised = co_await service->init();
    // init() registered this very instance already; registering it again keeps it.
    host.registry().adopt<MyService>(initialised);
  } catch (...) {
    if (!host.registry().isRegistered<MyService>()) delete service;
    throw;
  }
}
