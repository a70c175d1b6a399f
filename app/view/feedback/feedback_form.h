#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
class FeedbackFormCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/FeedbackForm", "New Feedback": the picture, the category, the message, the attachment (a
// button that picks pictures; once picked, the PDF's name, its delete button and "Check File") and
// "Submit". The fields show their messages only on submit.
//
// Object names: "feedbackForm", "feedbackCategoryMenu", "feedbackMessageField",
// "attachmentButton", "pdfName", "removePdf", "checkFile", "submitFeedback".
class FeedbackForm : public QWidget {
  Q_OBJECT
 public:
  FeedbackForm(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);

 private:
  QWidget* buildForm();
  void rebuildAttachment();
  QWidget* buildAttachment();

  AppHost& m_host;
  QPointer<FeedbackFormCon> m_controller;
  platform::Section* m_attachment = nullptr;
};
