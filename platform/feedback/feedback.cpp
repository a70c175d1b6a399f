#include "platform/feedback/feedback.h"

#include <QPointer>
#include <QTimer>

namespace platform {

Feedback::Feedback(QObject* parent) : QObject(parent) {}

Feedback::~Feedback() = default;

void Feedback::setPresenter(std::unique_ptr<FeedbackPresenter> presenter) {
  m_presenter = std::move(presenter);
}

DialogHandle Feedback::tell(Notice notice, std::function<void(int)> onAnswer) {
  m_told.append(notice);
  emit noticed(m_told.last());
  if (notice.kind == Notice::Kind::question && !m_answers.empty()) {
    const int answer = m_answers.front();
    m_answers.pop_front();
    // On a later turn, as a click would come: the caller has returned before its answer runs.
    QTimer::singleShot(0, this, [onAnswer, answer] {
      if (onAnswer) onAnswer(answer);
    });
    return 0;
  }
  return m_presenter ? m_presenter->show(notice, std::move(onAnswer)) : 0;
}

}  // namespace platform
