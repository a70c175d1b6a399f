#pragma once

#include <QWidget>

// Centres its child and keeps it at most 700 wide, so forms stay readable on wide windows; on
// windows narrower than that the child gets the whole width.
class ResponsiveDesign : public QWidget {
  Q_OBJECT
 public:
  explicit ResponsiveDesign(QWidget* child, QWidget* parent = nullptr);
  static constexpr int kMaxWidth = 700;
};
