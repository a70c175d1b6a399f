/*
 * Draws region names as rounded cards, either as a focusable widget or as the items of an
 * icon-mode list. Both routes end in the static paintTile and tileSize, so a tile looks and
 * measures the same whether the widget's paintEvent or the list's delegate asks for it. The widget
 * reports a tap through the callback it was built with, the list through regionTapped with the
 * row. The list keeps its names in a string list model that setRegions refills and regions reads
 * back.
 */
#include "view/survey/region_tile.h"

#include "model/design/app_icons.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptheme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStringListModel>
#include <QStyledItemDelegate>

namespace {
constexpr int kIconSize = 30;
constexpr int kPadding = 8;
constexpr int kRadius = 15;
constexpr int kSpacing = 5;

// The name in two lines at most: the first ends at the last space that lets it fit (or wherever the
// text stops fitting when no space does), the second holds the rest, cut with an ellipsis.
QStringList twoLines(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return {text};
  // Counts the leading characters that fit in the width. The search for a space then takes one
  // character more, so a space right at the break counts: if "North" fits and "North " does not,
  // fits is 5, the space is found at 5, and the lines are "North" and "East" for "North East".
  qsizetype fits = 0;
  while (fits < text.size() && metrics.horizontalAdvance(text.left(fits + 1)) <= width) ++fits;
  const qsizetype space = text.left(fits + 1).lastIndexOf(u' ');
  // A space at index 0 would leave the first line empty, so it does not count. At least one
  // character is taken even when the width is too small for any.
  const qsizetype cut = space > 0 ? space : qMax<qsizetype>(1, fits);
  const QString rest = text.mid(cut).trimmed();
  return {text.left(cut).trimmed(), metrics.elidedText(rest, Qt::ElideRight, width)};
}

class TileDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // The same option.font goes to paint, so the height reserved here matches the text drawn
    // there.
    return RegionTile::tileSize(option.font);
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool focused = (option.state & QStyle::State_HasFocus) != 0;
    RegionTile::paintTile(painter, option.rect, index.data().toString(), option.font, focused);
  }
};
}  // namespace

RegionTile::RegionTile(QString text, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_onTap(std::move(onTap)) {
  setObjectName(QStringLiteral("regionTile"));
  setAccessibleName(m_text);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
}

char16_t RegionTile::icon() const { return AppIcons::kLocationOn; }

QFont RegionTile::nameFont(const QFont& base) {
  QFont bold = base;
  bold.setBold(true);
  return bold;
}

QSize RegionTile::tileSize(const QFont& font) {
  const QFontMetrics metrics(nameFont(font));
  // Comes to 50 plus two line heights: 82 for a line height of 16. The second line is reserved
  // even for a short name, so the size depends on the font alone.
  return {kWidth, kPadding + kIconSize + 4 + 2 * metrics.height() + kPadding};
}

QSize RegionTile::sizeHint() const { return tileSize(font()); }

void RegionTile::paintTile(QPainter* painter, const QRect& rect, const QString& text, const QFont& font,
                           bool focused) {
  const bool dark = isDarkModeInForce();
  const QColor ink = dark ? AppColors::accent() : QColor(Qt::black);
  // The list's view hands one painter to tile after tile, so pen, font and render hint must not
  // leak out.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  // Half a pixel of inset keeps the antialiased edge inside the tile's rectangle.
  card.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
  painter->fillPath(card, dark ? AppColors::darkSurface() : AppColors::accent());
  if (focused) {
    painter->setPen(QPen(ink, 1.5, Qt::DotLine));
    painter->drawRoundedRect(QRectF(rect).adjusted(2, 2, -2, -2), kRadius - 2, kRadius - 2);
  }
  painter->setPen(ink);
  painter->setFont(AppIcons::font(kIconSize));
  const QRect iconRect(rect.x(), rect.y() + kPadding, rect.width(), kIconSize);
  painter->drawText(iconRect, Qt::AlignCenter, AppIcons::glyph(AppIcons::kLocationOn));
  const QFont bold = nameFont(font);
  painter->setFont(bold);
  const QFontMetrics metrics(bold);
  const int width = rect.width() - 2 * kPadding;
  // QRect::bottom() is the last row inside the rectangle, hence the 1; the 4 is the gap counted in
  // tileSize. For a tile at 0 the icon covers 8 to 37 and the name starts at 42.
  int y = iconRect.bottom() + 1 + 4;
  for (const QString& line : twoLines(text, metrics, width)) {
    painter->drawText(QRect(rect.x() + kPadding, y, width, metrics.height()), Qt::AlignCenter, line);
    y += metrics.height();
  }
  painter->restore();
}

void RegionTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintTile(&painter, rect(), m_text, font(), hasFocus());
}

void RegionTile::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that was pressed, even with the pointer elsewhere, so
  // dragging off the tile before letting go cancels the tap.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
    m_onTap();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void RegionTile::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && m_onTap) {
    m_onTap();
    return;
  }
  QWidget::keyPressEvent(event);
}

RegionTileList::RegionTileList(QWidget* parent) : QListView(parent) {
  setObjectName(QStringLiteral("regionTiles"));
  setViewMode(QListView::IconMode);
  setFlow(QListView::LeftToRight);
  setWrapping(true);
  setResizeMode(QListView::Adjust);
  // Icon mode lets items be dragged about by default; static movement pins them to the layout.
  setMovement(QListView::Static);
  setSpacing(kSpacing);
  // Holds because tileSize ignores the text; a height that varied with the name would break the
  // layout.
  setUniformItemSizes(true);
  // The current index still moves without selection, and both the focus ring and the keyboard tap
  // rely on it.
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  viewport()->setAutoFillBackground(false);
  setMouseTracking(true);
  setModel(new QStringListModel(this));
  setItemDelegate(new TileDelegate(this));
  connect(this, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& index) { emit regionTapped(index.row()); });
}

void RegionTileList::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && currentIndex().isValid()) {
    emit regionTapped(currentIndex().row());
    return;
  }
  QListView::keyPressEvent(event);
}

void RegionTileList::setRegions(const QStringList& regions) {
  // The cast relies on the model set in the constructor, so a model of another type must not
  // replace it.
  static_cast<QStringListModel*>(model())->setStringList(regions);
  // Refilling the model resets the current index. Starting at the first tile gives the keyboard
  // something to act on; an empty list has no current tile, and keyPressEvent then passes the key
  // on.
  if (!regions.isEmpty()) setCurrentIndex(model()->index(0, 0));
}

QStringList RegionTileList::regions() const { return static_cast<QStringListModel*>(model())->stringList(); }
