#pragma once

#include <QListView>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPainter;

// A region of the own zone's list: a location pin above the region's name (bold, centred, two lines
// at most, the second cut with an ellipsis) on a rounded card, 100 wide. A tap, Space or Enter runs
// its action.
class RegionTile : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 100;

  RegionTile(QString text, std::function<void()> onTap, QWidget* parent = nullptr);

  const QString& text() const { return m_text; }
  char16_t icon() const;
  QSize sizeHint() const override;

  // Draws a tile of `text` into `rect`, as the tile and the lazily drawn lists draw it.
  static void paintTile(QPainter* painter, const QRect& rect, const QString& text, const QFont& font,
                        bool focused);
  static QSize tileSize(const QFont& font);
  // The font of the name: the widget's, bold.
  static QFont nameFont(const QFont& base);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString m_text;
  std::function<void()> m_onTap;
};

// The tiles of the regions in rows that wrap, 5 apart both ways, scrolling; only the tiles in view
// are drawn, so a long list costs no more than a short one. A click on a tile, or Enter on the
// current one, reports its row (in the order given). Object name "regionTiles".
class RegionTileList : public QListView {
  Q_OBJECT
 public:
  explicit RegionTileList(QWidget* parent = nullptr);
  void setRegions(const QStringList& regions);
  QStringList regions() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 signals:
  void regionTapped(int row);
};
