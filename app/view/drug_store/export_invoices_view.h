#pragma once

#include <QPointer>
#include <QWidget>

class AppHost;
struct ShownPicture;
class ExportCon;
namespace platform {
class PageContext;
class Section;
}  // namespace platform

// "/ExportInvoicesView", "Export Invoices": the date range, the optional zone, region and item
// filters, the summary switch, "Export" and the export's progress.
//
// Object names: "exportInvoicesView", "exportDateField", "exportZoneMenu", "exportRegionMenu",
// "exportItemMenu", "exportSummaryCheck", "exportInvoices", "exportProgress".
class ExportInvoicesView : public QWidget {
  Q_OBJECT
 public:
  ExportInvoicesView(AppHost& host, platform::PageContext& context);
  static QWidget* build(AppHost& host, platform::PageContext& context);
  // The picture heading the page, for decoding ahead of it.
  static ShownPicture picture();

 private:
  QWidget* buildForm();
  void showProgress();

  AppHost& m_host;
  QPointer<ExportCon> m_controller;
  platform::Section* m_progress = nullptr;
};
