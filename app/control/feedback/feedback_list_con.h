#pragma once

#include "control/crud/api_request.h"
#include "model/class/feedback_model.h"
#include "model/class/statusrequest.h"

#include "platform/state/controller.h"
#include "platform/state/observable.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

class AppHost;

// What both lists of the feedback board share: the posts of one endpoint, fetched by the start hook
// and again after a form opened from this list returns "done", and the attachments' download and
// opening (a mark per file name while it runs, one progress value for the whole list).
//
// The start hook needs the session's "id" and "username": without either nothing is fetched and the
// list keeps waiting.
class FeedbackListCon : public platform::Controller {
  Q_OBJECT
 public:
  QString userID;
  QString userName;
  QList<FeedbackModel> feedbacks;
  StatusRequest statusRequest = StatusRequest::loading;
  QSet<QString> downloadMarks;  // the attachments being downloaded
  platform::Observable<double> downloadProgress{0.0};

  void onInit() override;

  QCoro::Task<> fetchFeedback();
  // Opens the form on top: a new post without `arguments`, an edit with them; fetches again when it
  // returns "done".
  QCoro::Task<> openForm(QVariant arguments = {});
  // Downloads the attachment `fileName` of the upload folder and opens it (a copy kept from before
  // opens without a request). A failure says "Failed to open file, Please try again later".
  QCoro::Task<> downloadAndOpenFile(QString fileName);

 protected:
  FeedbackListCon(AppHost& host, QObject* parent);
  ~FeedbackListCon() override;

  // How a post of one of the list's actions ended.
  enum class Outcome { done, refused, unreached };
  // Posts `request` (CrudUpdate::postData): done when the reply's "status" is "success"; refused for
  // any other reply; unreached when the request layer failed, having told the user itself.
  static QCoro::Task<Outcome> post(QPointer<AppHost> host, ApiRequest request);
  // The request of this list's posts.
  virtual ApiRequest listRequest() const = 0;

  AppHost& m_host;

 private:
  using Self = QPointer<FeedbackListCon>;
  static QCoro::Task<> fetch(Self self);
  static QCoro::Task<> form(Self self, QVariant arguments);
  bool m_ready = false;  // the session had what the requests need
};
