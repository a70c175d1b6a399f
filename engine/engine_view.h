#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

namespace engine {

// The widget a window shows as its content. The application puts its root widget (the page stack
// with its overlays) into it; until then it is an empty surface.
class EngineView : public QWidget {
  Q_OBJECT
 public:
  explicit EngineView(QWidget* parent = nullptr);

  // The smallest size at which every screen of the application still fits (nothing scrolls
  // sideways); a window showing the view keeps at least this size.
  static constexpr QSize kMinimumSize{360, 560};
  QSize minimumSizeHint() const override { return kMinimumSize; }

  // Shows `content` as the whole view; the view takes ownership and deletes the previous content.
  void setContent(QWidget* content);
  QWidget* content() const { return m_content; }

 signals:
  void firstFrame();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<QWidget> m_content;
  bool m_painted = false;
};

}  // namespace engine
