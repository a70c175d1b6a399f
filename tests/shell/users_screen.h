#pragma once

// A signed-in user on one of the pages about the firm's users, against the fake backend: the rows
// the backend lists, and reading what the pages show and what the user was told.
#include "screen_fixture.h"
#include "settle.h"

#include "platform/feedback/feedback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace testing_support {

// Whether `url` addresses one file of the upload folder `folder` ("/API2/upload/image/") and nothing
// else, however a server normalises it: the name one segment, no dot segment to climb out. An
// address that is no address (a name that names no file) passes, since nothing fetches it.
inline bool isOneFileOf(const QUrl& url, const QString& folder) {
  if (url.isEmpty()) return true;
  const QString path = url.path(QUrl::FullyEncoded);
  const QString name = path.mid(folder.size());
  return path.startsWith(folder) && !name.isEmpty() && !name.contains(u'/') && name != QLatin1String(".") &&
         name != QLatin1String("..") && url.adjusted(QUrl::NormalizePathSegments) == url;
}

// Names a backend could hold for an uploaded file, each of which must stay inside its folder.
inline void addClimbingNames() {
  QTest::addColumn<QString>("name");
  QTest::newRow("parent folders") << "../../users/users.php";
  QTest::newRow("parent folder alone") << "..";
  QTest::newRow("this folder") << ".";
  QTest::newRow("inner climb") << "a/../../../b.png";
  QTest::newRow("backslashes") << "..\\..\\b.png";
  QTest::newRow("query and fragment") << "a.png?x=../y#z";
}

// A user row as the backend sends it; `extra` is merged over the defaults and the keys `without`
// are left out.
inline QJsonObject userRow(int id, const QString& name, const QJsonObject& extra = {},
                           const QStringList& without = {}) {
  QJsonObject row{{"users_id", id},
                  {"users_name", name},
                  {"users_position", "Medical Rep."},
                  {"users_zone", "البصرة"},
                  {"users_email", QStringLiteral("user%1@zorv.demo").arg(id)},
                  {"users_image", QStringLiteral("user%1.jpg").arg(id)},
                  {"users_adress", "البصرة - العشار"},
                  {"users_birth", "1990-05-01"},
                  {"users_hiring", "2020-09-15"},
                  {"users_phone", "07801234567"},
                  {"users_creation", "2020-09-15 09:00:00"},
                  {"users_approved", 1},
                  {"users_rule", 0}};
  for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it.key(), it.value());
  for (const QString& key : without) row.remove(key);
  return row;
}

inline ScriptedReply rowsReply(const QList<QJsonObject>& rows, const char* status = "success") {
  QJsonArray data;
  for (const QJsonObject& row : rows) data.append(row);
  return ScriptedReply::json(
      QJsonDocument(QJsonObject{{"status", QString::fromLatin1(status)}, {"data", data}}).toJson());
}

struct UsersScreen : ScreenFixture {
  explicit UsersScreen(const QVariantMap& session = {}, const QStringList& pages = {},
                       QSize window = {1000, 700})
      : ScreenFixture(options(session, pages, window)) {}
  static Options options(const QVariantMap& session, const QStringList& pages, QSize window) {
    Options options;
    options.session = session;
    options.pages = pages;
    options.windowSize = window;
    return options;
  }

  QStringList pageRoutes() const { return router().stackNames().filter(QRegularExpression("^/")); }
  // The texts of the labels named `name` on the page, in tree order.
  QStringList labels(const QString& name) const {
    QStringList texts;
    for (QLabel* label : page()->findChildren<QLabel*>(name)) texts << label->text();
    return texts;
  }
  // The dialogs the user was told, "title|text" each, in order.
  QStringList toldDialogs() const { return probe->toldDialogs(); }
  const platform::Notice* lastQuestion() const {
    const QList<platform::Notice>& told = probe->told();
    for (qsizetype i = told.size() - 1; i >= 0; --i)
      if (told[i].kind == platform::Notice::Kind::question) return &told[i];
    return nullptr;
  }
  // Settles what a click started: the requests, the replies and the pages they open.
  void settle() const {
    if (!waitForQuietNetwork(host())) qWarning("the screen's exchanges did not end");
  }
};

}  // namespace testing_support
