#pragma once

#include "engine/channels.h"
#include "engine/engine_view.h"

#include <QObject>
#include <QPointer>

namespace engine {

// The host the application logic runs in: its view and the method channels to the native plugins.
class Engine : public QObject {
  Q_OBJECT
 public:
  explicit Engine(QObject* parent = nullptr);

  Channels& channels() { return *m_channels; }
  EngineView* view() const { return m_view; }
  void setView(EngineView* view) { m_view = view; }

 private:
  Channels* m_channels;
  QPointer<EngineView> m_view;
};

}  // namespace engine
