/*
 * Draws the home tab, a quick search field above two groups of tiles, and also supplies the texts
 * of the update prompt. The constructor asks the controller for the tiles, tileGroup turns each
 * into a CategoryTile, and a tap goes through open to the router. The search text lives in the
 * controller, which the field edits directly; quickSearch sends it to the result page and clears
 * it. The page's callbacks hold guarded pointers, because a tap can replace the page its tile is
 * on.
 */
#include "view/homepage/homepages.h"

#include "app_host.h"
#include "control/homepage/homepagecon.h"
#include "model/design/app_icons.h"
#include "model/design/centered_flow_layout.h"
#include "model/design/customtextformfield.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include "platform/state/router.h"
#include "platform/tasks/spawn.h"
#include "platform/widgets/drop_shadow.h"
#include "platform/widgets/widget_care.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kTileWidth = 100;
constexpr int kCardHeight = 80;
constexpr int kTileSpacing = 8;

// The tile's card: rounded by 20, elevation 5, the icon in its middle.
class TileCard : public QWidget {
 public:
  // Takes strong focus so that the tile can be reached with Tab as well as clicked; keyPressEvent
  // then gives the keyboard the same action as the mouse.
  TileCard(char16_t icon, std::function<void()> onTap) : m_icon(icon), m_onTap(std::move(onTap)) {
    setObjectName(QStringLiteral("categoryTileCard"));
    setFixedSize(kTileWidth, kCardHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    platform::attachDropShadow(
        this, {.blurRadius = 12, .offset = {0, 3}, .color = QColor(0, 0, 0, 80), .cornerRadius = 20});
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const bool dark = isDarkModeInForce();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), 20, 20);
    QColor fill = dark ? AppColors::darkSurface() : AppColors::accent();
    if (m_down) fill = fill.darker(110);
    painter.fillPath(card, fill);
    if (hasFocus()) {
      painter.setPen(QPen(dark ? AppColors::accent() : QColor(Qt::black), 1.5, Qt::DotLine));
      // The focus outline is drawn 2 inside the card, and its radius is 20 - 2 = 18, so it runs
      // parallel to the card's rounded edge.
      painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 18, 18);
    }
    painter.setPen(dark ? AppColors::accent() : QColor(Qt::black));
    painter.setFont(AppIcons::font(40));
    painter.drawText(rect(), Qt::AlignCenter, AppIcons::glyph(m_icon));
  }
  void mousePressEvent(QMouseEvent* event) override {
    // Only the left button presses the tile; the others go on to the base class.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_down = true;
    update();
    event->accept();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    // The pressed state is read, cleared and repainted before tap runs, since the action may
    // replace the page. A release outside the card only clears the state, so dragging off cancels
    // the tap.
    const bool wasDown = m_down;
    m_down = false;
    update();
    if (wasDown && inside) tap();
  }
  void keyPressEvent(QKeyEvent* event) override {
    // Acts on the key press itself, without the darker pressed look. Other keys go to the base
    // class, so that they can travel on to the parent.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      tap();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  void tap() {
    // The action may replace the page this tile is on.
    if (m_onTap) m_onTap();
  }
  char16_t m_icon;
  std::function<void()> m_onTap;
  bool m_down = false;
};

// The tile's title: centred, two lines at most, the second cut with an ellipsis.
class TwoLineLabel : public QWidget {
 public:
  explicit TwoLineLabel(QString text) : m_text(std::move(text)) {
    setObjectName(QStringLiteral("categoryTileTitle"));
    setAccessibleName(m_text);
    QFont bold = font();
    bold.setFamilies(appFontFamilies());
    bold.setPixelSize(12);
    bold.setBold(true);
    setFont(bold);
    setFixedWidth(kTileWidth);
    // Must follow setFont, because lines() and fontMetrics() both measure with the widget's font.
    // With a line height of 15, a title of two lines gets 30; qMax keeps one line's height as the
    // least.
    setFixedHeight(qMax(1, int(lines().size())) * fontMetrics().height());
  }
  const QString& text() const { return m_text; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Split again at each paint, with the same function that set the height in the constructor.
    const QStringList shown = lines();
    for (int i = 0; i < shown.size(); ++i)
      painter.drawText(QRect(0, i * fontMetrics().height(), width(), fontMetrics().height()), Qt::AlignCenter,
                       shown[i]);
  }

 private:
  // QTextLayout finds where the first line ends, and the text is cut there. If "Daily Visits" fits
  // the tile and "Report" does not, the second line starts at 13, so the result is "Daily Visits"
  // and "Report". A longer rest is not wrapped again but elided, so the list has two entries at
  // most.
  QStringList lines() const {
    QTextLayout layout(m_text, font());
    layout.beginLayout();
    QStringList result;
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      // The line is broken by this call, so textLength below is right only after it.
      line.setLineWidth(kTileWidth);
      if (result.size() == 1) {
        // The second line takes the rest of the text, cut to fit.
        result << fontMetrics().elidedText(m_text.mid(line.textStart()).trimmed(), Qt::ElideRight,
                                           kTileWidth);
        break;
      }
      // The trim drops the space at which the line was broken, which would otherwise push the
      // centred text off the middle.
      result << m_text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return result;
  }
  QString m_text;
};

}  // namespace

// The title is used three times: kept in m_title, shown by the label, and given to the card as its
// accessible name, as the card itself paints only an icon.
CategoryTile::CategoryTile(char16_t icon, QString title, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_icon(icon), m_title(std::move(title)) {
  setObjectName(QStringLiteral("categoryTile"));
  setFixedWidth(kTileWidth);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  m_card = new TileCard(icon, std::move(onTap));
  m_card->setAccessibleName(m_title);
  column->addWidget(m_card);
  column->addWidget(new TwoLineLabel(m_title));
  // Fixes the height at what the column needs: 80 for the card, 6 of spacing and the title. With a
  // line height of 15, that is 101 for a title of one line and 116 for two.
  setFixedHeight(column->sizeHint().height());
}

HomePages::HomePages(AppHost& host, HomePageCon* controller, QWidget* parent)
    : QWidget(parent), m_host(host), m_controller(controller) {
  setObjectName(QStringLiteral("homePages"));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(8);

  QToolButton* send = iconButton(AppIcons::kSend, 24, AppColors::accent(), QStringLiteral("quickSearchSend"),
                                 QStringLiteral("Search"));
  QPointer<HomePages> self(this);
  connect(send, &QToolButton::clicked, this, [self] {
    if (self) self->quickSearch();
  });
  CustomTextFormField::Options search;
  search.hint = QStringLiteral("Quick Search For Dr. or Ph.");
  search.prefixIcon = AppIcons::kSearch;
  // The send button sits inside the field as its suffix; pressing it and finishing the entry in
  // the field both lead to quickSearch.
  search.suffix = send;
  search.maxLines = 1;
  search.objectName = QStringLiteral("quickSearchField");
  search.onDone = [self] {
    if (self) self->quickSearch();
  };
  column->addWidget(
      new CustomTextFormField(m_controller ? &m_controller->searchController : nullptr, search));
  // Sets the button's first state from the text already in the controller, which may hold some
  // when the tab is rebuilt; the connection below follows later changes.
  platform::setShownWithParent(send, m_controller && !m_controller->searchText().isEmpty());
  if (m_controller) {
    QPointer<QToolButton> button(send);
    QPointer<HomePageCon> controller = m_controller;
    // The button is the connection's context, so Qt drops the connection when the button is
    // destroyed. That matters because the controller outlives this widget: HomePage makes a new
    // HomePages at each rebuild of the tab.
    connect(&m_controller->searchText, &platform::ObservableBase::changed, send, [button, controller] {
      if (button && controller) button->setVisible(!controller->searchText().isEmpty());
    });
  }

  // Without a controller both lists are empty, and the headings stand over empty groups.
  const HomeTiles tiles = m_controller ? m_controller->tiles() : HomeTiles();
  auto heading = [](const QString& text, const QString& name) {
    QLabel* label = plainLabel(text, name);
    // Works on a copy of the shared style, so making it bold changes these headings alone.
    TextStyle style = fontStyle20w500();
    style.font.setBold(true);
    style.applyTo(label);
    label->setContentsMargins(12, 0, 0, 0);
    return label;
  };
  column->addWidget(heading(QStringLiteral("Services"), QStringLiteral("servicesHeading")));
  m_services = tileGroup(tiles.services, QStringLiteral("servicesTiles"));
  column->addWidget(m_services);
  column->addSpacing(30);
  column->addWidget(heading(QStringLiteral("Dashboard"), QStringLiteral("dashboardHeading")));
  m_dashboard = tileGroup(tiles.dashboard, QStringLiteral("dashboardTiles"));
  column->addWidget(m_dashboard);
  column->addStretch(1);
}

QWidget* HomePages::tileGroup(const QList<HomeTile>& tiles, const QString& objectName) {
  auto* group = new QWidget;
  group->setObjectName(objectName);
  auto* flow = new CenteredFlowLayout(group, kTileSpacing);
  QPointer<HomePages> self(this);
  for (const HomeTile& entry : tiles) {
    // The closure copies the entry, because the list it comes from is local to the constructor and
    // gone by the time of a tap.
    flow->addWidget(new CategoryTile(entry.icon, entry.caption, [self, entry] {
      if (self) self->open(entry);
    }));
  }
  return group;
}

// The tiles are direct children of the group, since a layout gives the widgets it holds its own
// widget as parent. This needs no list of its own to keep in step.
QList<CategoryTile*> HomePages::serviceTiles() const {
  return m_services->findChildren<CategoryTile*>(QString(), Qt::FindDirectChildrenOnly);
}

QList<CategoryTile*> HomePages::dashboardTiles() const {
  return m_dashboard->findChildren<CategoryTile*>(QString(), Qt::FindDirectChildrenOnly);
}

// A tile with replaceAll set drops the whole stack of pages for its route; another opens its page
// on top, through a task that spawn runs because a tap cannot wait for it.
void HomePages::open(const HomeTile& entry) {
  platform::Router* router = m_host.router();
  if (!router) return;
  // A tile no screen answers to yet opens nothing: the router finds no page for its name.
  if (entry.replaceAll)
    router->offAllNamed(entry.route);
  else
    platform::spawn("opening a tile's page", router->toNamed(entry.route));
}

void HomePages::quickSearch() {
  platform::Router* router = m_host.router();
  if (!m_controller || !router) return;
  // The text is copied into the arguments before the field is cleared at the end; in the other
  // order the result page would get an empty name. That page has to read it under the same key,
  // "Quickname".
  const QVariantMap arguments{{QStringLiteral("Quickname"), m_controller->searchText()}};
  platform::spawn("opening the quick search",
                  router->toNamed(QStringLiteral("/QuickSearchResponseView"), arguments));
  m_controller->searchController.clear();
}

// An empty code becomes "en", the one language that message() has texts for.
CustomUpdateMessages::CustomUpdateMessages(QString languageCode)
    : m_languageCode(languageCode.isEmpty() ? QStringLiteral("en") : std::move(languageCode)) {}

std::optional<QString> CustomUpdateMessages::message(Message message) const {
  // The comparison is exact, so "en_US" or "EN" also gets no text. The empty optional tells the
  // caller that there is none here, which an empty string would not.
  if (m_languageCode != QLatin1String("en")) return std::nullopt;
  switch (message) {
    case Message::title:
      return QStringLiteral("Update Available");
    case Message::body:
      // The names in double braces are returned as they stand; nothing in this function fills them
      // in.
      return QStringLiteral(
          "A new version of {{appName}} is available! You are currently using version "
          "{{currentInstalledVersion}}. Would you like to update to {{currentAppStoreVersion}}?");
    case Message::prompt:
      return QStringLiteral("We recommend updating to the latest version for the best experience.");
    case Message::buttonLater:
      return QStringLiteral("Remind Me Later");
    case Message::buttonUpdate:
      return QStringLiteral("Update Now");
  }
  // Reached by a value without a case above, which gets the same answer as a language without
  // texts.
  return std::nullopt;
}
