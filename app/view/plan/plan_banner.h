#pragma once

#include <QFrame>

// The fixed note above every grid of weekly plans: a yellow card with a red warning sign and, in
// bold black, "This plan is based on the data from the last 8 weeks.". Object name "planBanner".
class PlanBanner : public QFrame {
  Q_OBJECT
 public:
  explicit PlanBanner(QWidget* parent = nullptr);
};
