#pragma once

#include "platform/widgets/focus_place.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace platform {

// A part of a page that is built from its controller's state, and built again only when what it
// shows changes. Each rebuild names what the part would show now by a key (the state it is drawn
// from, as small as tells the difference); when the key is the one shown, nothing happens, so a
// field keeps its focus and typed text through every update that does not concern it.
//
// A content that goes leaves the page at once and is deleted later: a dropdown whose choice changed
// the state is never deleted inside its own callback. The focus that was in it goes to the same
// control of the new content. A content that comes takes the section's place in the order of Tab,
// however long after the page it is built.
class Section : public QWidget {
  Q_OBJECT
 public:
  // Builds the content for the key; given what shows now (null at first), so that it may adjust
  // that and return it instead of building anew. Null leaves the section empty.
  using Build = std::function<QWidget*(QWidget* shown)>;

  explicit Section(QWidget* parent = nullptr);

  // Shows what `build` gives for `key`, unless `key` is the key shown now. True when it built.
  bool rebuild(const QVariant& key, const Build& build);
  // Forgets the key shown, so that the next rebuild builds whatever its key.
  void invalidate() { m_built = false; }
  // Runs on each content before it leaves (a form dropping the fields inside it).
  void setOnRetire(std::function<void(QWidget*)> onRetire) { m_onRetire = std::move(onRetire); }

  QWidget* content() const { return m_content; }
  const QVariant& key() const { return m_key; }

 private:
  void retireContent();
  void placeInReadingOrder(QWidget* content);

  QVBoxLayout* m_layout;
  QPointer<QWidget> m_content;
  QVariant m_key;
  bool m_built = false;
  std::function<void(QWidget*)> m_onRetire;
  FocusKeeper m_focus;
};

}  // namespace platform
