#include "platform/state/page_parts.h"

#include "platform/state/page_transition.h"
#include "platform/tasks/step_trace.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform {

namespace {
struct Parts {
  QPointer<QWidget> page;
  std::vector<std::function<void()>> parts;
  size_t next = 0;
};

// Runs `step` two passes of the event loop from now, while the page exists: the next pass runs what
// this one posted (the polish of the widgets made in it, their layouts), so that neither shares a
// turn with the step.
void afterNextPass(const std::shared_ptr<Parts>& state, void (*step)(const std::shared_ptr<Parts>&)) {
  QMetaObject::invokeMethod(
      state->page,
      [state, step] {
        // Queued from a posted call: it runs on the pass after this one.
        if (state->page)
          QMetaObject::invokeMethod(
              state->page, [state, step] { step(state); }, Qt::QueuedConnection);
      },
      Qt::QueuedConnection);
}

void complete(const std::shared_ptr<Parts>& state) {
  if (state->page) setPageComplete(state->page, true);
}

void runNext(const std::shared_ptr<Parts>& state) {
  if (!state->page) return;
  // A part may drop the page's content (a reload) or the page itself.
  const std::function<void()> part = std::move(state->parts[state->next++]);
  if (part) {
    const StepTrace step("build a part of the page", state->page->property("velmoraRoute").toString());
    part();
  }
  if (!state->page) return;
  if (state->next < state->parts.size()) {
    afterNextPass(state, &runNext);
    return;
  }
  // Complete once what the last part posted has run: the transition takes its picture on the turn
  // after, of the page laid out and polished.
  QMetaObject::invokeMethod(
      state->page, [state] { complete(state); }, Qt::QueuedConnection);
}
}  // namespace

void buildPartsLater(QWidget* page, std::vector<std::function<void()>> parts) {
  if (!page || parts.empty()) return;
  auto state = std::make_shared<Parts>(Parts{page, std::move(parts)});
  setPageComplete(page, false);
  afterNextPass(state, &runNext);
}

}  // namespace platform
