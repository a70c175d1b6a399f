/*
 * Lays out a page of fixed texts: a headline and introduction, a list of features, a closing
 * paragraph and a credit line. The texts pass through one helper that makes a wrapped label of a
 * given pixel size and weight. The features come from a constant table, turned one by one into
 * widgets of a title over a description. The finished column becomes the body of a scaffold under
 * the app bar, and the scaffold fills the page.
 */
#include "view/about/aboutnew.h"

#include "app_host.h"
#include "model/design/list_rows.h"
#include "model/design/myappbar.h"
#include "model/design/page_scaffold.h"
#include "model/theme/apptextstyle.h"

#include "platform/state/page_context.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// A paragraph in the family of the application, `pixelSize` high, in the page's text colour.
QLabel* paragraph(const QString& text, int pixelSize, bool bold, const QString& name) {
  QLabel* label = plainLabel(text, name);
  // Without wrapping, a paragraph would ask for the width of its whole text on one line and force
  // the page that wide.
  label->setWordWrap(true);
  // Starts from a copy of the label's own font, so whatever is not set below stays as it was.
  QFont font = label->font();
  font.setFamilies(appFontFamilies());
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  return label;
}

// Plain character pointers, not QStrings, so that the table below can be a compile-time constant.
struct Feature {
  const char* title;
  const char* description;
};

// Shown in this order, and a new entry needs no other change. Adjacent literals are joined by the
// compiler with nothing between them, so the space between two words must stand inside one of the
// pieces. The texts are decoded as Latin-1: a character such as a curly quote, stored as UTF-8,
// would come out garbled.
constexpr Feature kFeatures[] = {
    {"Effortless Reporting",
     "Simplify the reporting process for medical representatives. With an intuitive interface, Velmora makes "
     "it "
     "easy to input and submit comprehensive medical reports."},
    {"Data Analysis at Your Fingertips",
     "Dive deep into your data with powerful analysis tools. Gain valuable insights into trends, "
     "performance, and "
     "key metrics to make informed decisions."},
    {"Real-time Collaboration",
     "Enhance teamwork with real-time collaboration features. Medical reps can collaborate seamlessly, "
     "ensuring "
     "everyone is on the same page and focused on shared goals."},
    {"Customizable Dashboards",
     "Tailor your dashboard to display the metrics that matter most to your healthcare initiatives. "
     "Customize "
     "visuals for a quick overview of key performance indicators."},
    {"Secure Data Handling",
     "Rest easy knowing that your sensitive healthcare data is handled with the utmost security. Velmora "
     "prioritizes the privacy and confidentiality of your information."},
    {"Sync Across Devices",
     "Access your reports and insights on the go. Velmora syncs seamlessly across devices, allowing you to "
     "stay "
     "connected and informed wherever you are."},
};
}  // namespace

// The top margin sets a feature apart from what is above it, and the bottom margin is zero so that
// the gap is not counted twice. With the page's column spacing of 10, two features lie 10 + 16 =
// 26 pixels apart, against 8 between a title and its own description.
FeatureWidget::FeatureWidget(const QString& title, const QString& description, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("featureWidget"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 16, 0, 0);
  column->setSpacing(8);
  column->addWidget(paragraph(title, 16, true, QStringLiteral("featureTitle")));
  column->addWidget(paragraph(description, 14, false, QStringLiteral("featureDescription")));
}

QWidget* AboutNew::build(AppHost& host, platform::PageContext& context) {
  return new AboutNew(host, context);
}

// The body is built without a parent. Widgets added to its column become its children, and the
// body itself is handed to the scaffold, which the page's layout then places.
AboutNew::AboutNew(AppHost& host, platform::PageContext& context) : QWidget(context.pageParent) {
  setObjectName(QStringLiteral("aboutNewPage"));
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 16, 20, 24);
  column->setSpacing(10);
  column->addWidget(
      paragraph(QStringLiteral(
                    "Unlock the Power of Data with Velmora - Your Comprehensive Health Reporting Companion!"),
                18, true, QStringLiteral("aboutHeadline")));
  column->addWidget(paragraph(
      QStringLiteral(
          "Empower your medical representatives with the ultimate reporting and data analysis tool - "
          "Velmora. Streamline the reporting process and gain valuable insights into your healthcare "
          "initiatives effortlessly."),
      16, false, QStringLiteral("aboutIntroduction")));
  column->addWidget(
      paragraph(QStringLiteral("Key Features:"), 18, true, QStringLiteral("aboutFeaturesHeading")));
  for (const Feature& feature : kFeatures)
    column->addWidget(
        new FeatureWidget(QString::fromLatin1(feature.title), QString::fromLatin1(feature.description)));
  column->addSpacing(16);
  column->addWidget(paragraph(
      QStringLiteral(
          "Whether you're managing a healthcare team, analyzing performance metrics, or ensuring "
          "compliance, Velmora is your go-to solution for efficient medical reporting and insightful data "
          "analysis. Experience a new era of healthcare management with Velmora!"),
      16, false, QStringLiteral("aboutClosing")));
  column->addSpacing(16);
  QLabel* credit = paragraph(QStringLiteral("Powered by Talvessin"), 14, true, QStringLiteral("aboutCredit"));
  credit->setAlignment(Qt::AlignCenter);
  column->addWidget(credit);
  // Takes up the spare height of a tall window, so the paragraphs stay together at the top instead
  // of spreading out.
  column->addStretch(1);

  auto* scaffold =
      new PageScaffold({.appBar = new MyAppBar(host, QStringLiteral("Velmora"), true), .body = body});
  auto* layout = new QVBoxLayout(this);
  // The scaffold has to reach the page's edges, app bar included; the margins around the text
  // belong to the body's column.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scaffold);
}
