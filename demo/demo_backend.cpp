#include "demo_backend.h"

#include "demo_replies.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDemo, "velmora.demo")

namespace demo {

DemoBackend::DemoBackend(quint16 httpPort, quint16 timePort, const QDateTime& now, QObject* parent)
    : QObject(parent),
      m_http(QHostAddress(QHostAddress::LocalHost), httpPort),
      m_time(timePort),
      m_now(now),
      m_data(DemoData::build()) {
  connect(&m_http, &testing_support::FakeBackend::requestReceived, this, [this](const Request& r) {
    // The path only: the fields carry passwords.
    if (r.method == QLatin1String("HEAD"))
      qCDebug(lcDemo).noquote() << r.method << r.path;
    else
      qCInfo(lcDemo).noquote() << r.method << r.path;
    // The demo runs for hours; it keeps no record of what it was sent.
    m_http.clear();
  });
  installFeatures(*this);
}

// The endpoints read the data and the states, which go before m_http: the one under way finishes
// first.
DemoBackend::~DemoBackend() { m_http.stopWorker(); }

QString DemoBackend::errorString() const {
  QStringList errors;
  if (!m_http.isListening()) errors << QStringLiteral("HTTP: ") + m_http.errorString();
  if (!m_time.isBound()) errors << QStringLiteral("network time: ") + m_time.errorString();
  return errors.join(QStringLiteral("; "));
}

void DemoBackend::addLargeLists(int records) {
  if (records <= 0) return;
  m_data.users += fixtures::moreUsers(m_data.users, records, m_now);
  for (const auto& grow : m_largeLists) grow(records);
}

void DemoBackend::on(const QString& endpoint, const QString& database, Handler handler) {
  m_http.handle(QStringLiteral("/API2/") + endpoint, [database, handler](const Request& request) {
    const QString asked = request.field(QStringLiteral("dbName"));
    if (asked != database) {
      // The real backend cannot run the query in another database; say so where a developer looks.
      qCWarning(lcDemo).noquote() << request.path << "asks for the database" << asked << "instead of"
                                  << database;
      return failure();
    }
    return handler(request);
  });
}

}  // namespace demo
