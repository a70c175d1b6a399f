#pragma once

#include <QWidget>

class AppHost;
namespace platform {
class PageContext;
}

// "/DashbordView": users management across the firm, for company-wide users only; anyone else
// lands on "/home" instead.
class DashbordView {
 public:
  static QWidget* build(AppHost& host, platform::PageContext& context);
};

// "/MiniDashbordView": users management of the leader's zones, for zone leaders only; anyone else
// lands on "/home" instead.
class MiniDashbordView {
 public:
  static QWidget* build(AppHost& host, platform::PageContext& context);
};
