#pragma once

#include "model/design/form_state.h"

#include "platform/state/controller.h"
#include "platform/state/text_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <optional>

class AppHost;

// "/FeedbackForm": a new post, or an edit of one of the user's own (opened with isEdit = true,
// feedbackID, categories, message and attachment). A post has a category, a message and, optionally,
// an attachment: pictures the user picks, combined into one PDF. The form returns "done" once the
// post is stored, and the whole tenant is told of it.
//
// Submit (insertFeedback), in order: the checks (a failure drops the picked attachment); the
// network time; the post, with the PDF as the part "file" when one is picked; the notification to
// the tenant. A stored post closes the form whatever the notification does; a notification that
// fails is reported.
class FeedbackFormCon : public platform::Controller {
  Q_OBJECT
 public:
  FeedbackFormCon(AppHost& host, QVariant arguments, QObject* parent = nullptr);

  QString userID;
  QString userName;
  bool isEdit = false;
  QString feedbackID;        // the edited post's id
  QString editedAttachment;  // the edited post's stored attachment; "" for none
  TextController categoriesController;
  TextController messageController;
  FormState formKey;
  std::optional<QString> attachment;  // the picked PDF, in the application's temporary folder

  void onInit() override;

  QCoro::Task<> insertFeedback();
  // Lets the user pick pictures and makes them the attachment ("Attachment_<n>.pdf"). Nothing picked
  // keeps the attachment held; a picture that cannot be read ends it without a new attachment.
  QCoro::Task<> pickImagesAndConvertToPdf();
  // Drops the picked attachment; its file stays where it was written.
  void removeImage();
  // "Check File": opens the picked PDF with the desktop's application for it.
  QCoro::Task<> openAttachment();

 private:
  using Self = QPointer<FeedbackFormCon>;
  static QCoro::Task<> submit(Self self);
  static QCoro::Task<> convert(Self self);
  static QCoro::Task<> open(Self self);
  static QCoro::Task<> notifyAndClose(Self self, QPointer<AppHost> host, QString title, QString body);

  AppHost& m_host;
  QVariant m_arguments;
};
