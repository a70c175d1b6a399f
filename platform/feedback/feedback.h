#pragma once

#include "platform/state/router.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <memory>

namespace platform {

// One thing the application tells the user: a message dialog, a question with its answers, or a
// snackbar. It is what the user reads; how it is drawn is the presenter's.
struct Notice {
  enum class Kind { message, question, snackbar };
  Kind kind = Kind::message;
  QString tone;  // the application's name of the dialog's kind ("error", "success", ...)
  QString title;
  QString text;
  QStringList answers;         // a question's buttons, in their order
  bool dismissible = true;     // a tap outside, the back gesture or Escape closes it
  bool busy = false;           // shown while something runs, with a spinner under its text
  bool closesOnAnswer = true;  // an answer closes the question before it runs
  bool success = false;        // a snackbar's: success rather than failure
  QVariantMap look;            // how the presenter draws it (colours, sizes, places); nothing the user reads
};

// Draws notices: the application's dialogs and snackbars.
class FeedbackPresenter {
 public:
  virtual ~FeedbackPresenter() = default;
  // Shows `notice`; a question calls `onAnswer` with the index of the answer chosen. The handle of
  // the dialog shown; 0 for a snackbar, or when nothing could be shown.
  virtual DialogHandle show(const Notice& notice, std::function<void(int answer)> onAnswer) = 0;
};

// The one way the application tells the user something: dialogs, questions, snackbars. It records
// every notice, in order, before the presenter draws it, so that a test reads what the user was
// told; and it takes scripted answers, so that a test answers the next question without a click
// (a question answered so is recorded, not shown). Controllers and the request layer tell the user
// through here and build no widgets.
class Feedback : public QObject {
  Q_OBJECT
 public:
  explicit Feedback(QObject* parent = nullptr);
  ~Feedback() override;

  void setPresenter(std::unique_ptr<FeedbackPresenter> presenter);

  // Records `notice` and shows it. A question is answered through `onAnswer` (the answer's index),
  // on a later turn of the event loop when the answer was scripted. Returns at once.
  DialogHandle tell(Notice notice, std::function<void(int answer)> onAnswer = {});

  // Every notice told since the start (or the last clear), oldest first.
  const QList<Notice>& told() const { return m_told; }
  void clearTold() { m_told.clear(); }
  // The next question not yet asked is answered with `answer` (an index of its answers).
  void answerNext(int answer) { m_answers.push_back(answer); }

 signals:
  void noticed(const platform::Notice& notice);

 private:
  std::unique_ptr<FeedbackPresenter> m_presenter;
  QList<Notice> m_told;
  std::deque<int> m_answers;
};

}  // namespace platform
