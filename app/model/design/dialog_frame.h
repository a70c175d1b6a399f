#pragma once

#include "model/design/dialog_kind.h"

#include <QFrame>

class AppHost;
class QVBoxLayout;

// The common frame of the shared dialogs: 450 wide (or the window's width when narrower), the
// dark surface or white by mode, corners of 10, padding of 10, the kind's header on top.
class DialogFrame : public QFrame {
  Q_OBJECT
 public:
  DialogFrame(AppHost& host, DialogKind kind, QWidget* parent = nullptr);
  QVBoxLayout* body() const { return m_body; }
  DialogKind kind() const { return m_kind; }

  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int headerSpace() const;
  DialogKind m_kind;
  int m_width;
  QVBoxLayout* m_body;
};

// A centred plain-text label of the dialogs.
class QLabel;
QLabel* dialogLabel(const QString& text, const QString& objectName);
