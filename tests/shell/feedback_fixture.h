#pragma once

// What the feedback board's tests share: the endpoints, posts as the backend writes them, and a
// signed-in representative ("Sara Ali", id 17, of the firm "zorv").
#include "screen_fixture.h"
#include "test_await.h"

#include "platform/feedback/feedback.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace feedback_testing {

using namespace testing_support;
using Fields = QList<QPair<QString, QString>>;

inline const char* kAll = "/API2/feedback/feedback_view.php";
inline const char* kOwn = "/API2/feedback/feedback_view_user.php";
inline const char* kLike = "/API2/feedback/toggle_like.php";
inline const char* kDelete = "/API2/feedback/delete_feedback.php";
inline const char* kInsert = "/API2/feedback/feedback_insert.php";
inline const char* kUpdate = "/API2/feedback/update_feedback.php";
inline const char* kNotify = "/API2/notification/send_notfication.php";
inline const QByteArray kSuccess = R"({"status":"success"})";
inline const QString kUser = QStringLiteral("Sara Ali");

// One post as the backend sends it.
struct Post {
  qint64 id = 1;
  QString category = QStringLiteral("Doctor Complaining");
  QString message = QStringLiteral("The samples arrive late.");
  QString attachment;
  QString by = QStringLiteral("حسين كاظم");
  qint64 byId = 2;
  qint64 likes = 0;
  QString likeBy;
  QString timestamp = QStringLiteral("2024-03-05 14:22:10");

  QJsonObject row() const {
    return {{"feedback_id", id},
            {"feedback_timestamp", timestamp},
            {"feedback_categories", category},
            {"feedback_message", message},
            {"feedback_attachment", attachment},
            {"feedback_by", by},
            {"feedback_by_id", byId},
            {"feedback_like", likes},
            {"feedback_like_by", likeBy}};
  }
};

inline ScriptedReply postsReply(const QList<Post>& posts) {
  QJsonArray rows;
  for (const Post& post : posts) rows.append(post.row());
  return ScriptedReply::json(QJsonDocument(QJsonObject{{"status", "success"}, {"data", rows}}).toJson());
}

inline ScreenFixture::Options feedbackOptions() {
  ScreenFixture::Options options;
  options.session = {{"username", kUser}, {"zone", "البصرة"}, {"rule", "0"}};
  options.configure = [](AppConfig& config) {
    config.timeQueryTimeoutMs = 30000;
    config.probeTimeoutMs = 30000;
  };
  return options;
}

// The text of the last thing the user was told (snackbars queue: the probe's shown list lags).
inline QString lastTold(const ScreenFixture& f) {
  return f.probe->told().isEmpty() ? QString() : f.probe->told().last().text;
}

}  // namespace feedback_testing
