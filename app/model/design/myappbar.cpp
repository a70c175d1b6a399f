/*
 * Puts together a page's top bar and paints its background. The constructor does the building
 * once: leading button, title, actions, a balancing spacer, then the optional bottom widget;
 * paintEvent only fills the shape behind them. The icons' colour is fixed when the bar is built,
 * while the background asks for the theme at each paint.
 */
#include "model/design/myappbar.h"

#include "app_host.h"
#include "model/design/app_icons.h"
#include "model/design/icon_button.h"
#include "model/function/page_actions.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include "platform/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

MyAppBar::MyAppBar(AppHost& host, const QString& title, bool isBack, Options options, QWidget* parent)
    : QWidget(parent), m_height(options.height) {
  setObjectName(QStringLiteral("appBar"));
  // The height includes the bottom widget, so tabs take their room from the title row.
  setFixedHeight(m_height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  const QColor iconColor = isDarkModeInForce() ? AppColors::accent() : QColor(Qt::black);
  // The clicks come later, when the host may be gone; the guard then makes them do nothing.
  QPointer<AppHost> guard(&host);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 0, 8, options.bottom ? 4 : 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout;
  row->setSpacing(4);

  QToolButton* leading =
      iconButton(AppIcons::kArrowCircleLeft, 30, iconColor, QStringLiteral("appBarLeading"));
  connect(leading, &QToolButton::clicked, this, [guard, isBack] {
    if (!guard) return;
    if (isBack)
      closeDialogAction(*guard);
    else
      goHome(*guard);
  });
  row->addWidget(leading);

  // A narrow window cuts a long title with an ellipsis rather than at both ends.
  auto* titleLabel = new platform::ElidedLabel(title);
  titleLabel->setObjectName(QStringLiteral("appBarTitle"));
  titleLabel->setAlignment(Qt::AlignCenter);
  fontStyleForAppbar().applyTo(titleLabel);
  row->addWidget(titleLabel, 1);

  QList<QWidget*> actions = options.actions;
  if (actions.isEmpty() && options.homeButton) {
    QToolButton* home = iconButton(AppIcons::kHome, 30, iconColor, QStringLiteral("appBarHome"));
    connect(home, &QToolButton::clicked, this, [guard] {
      if (guard) goHome(*guard);
    });
    actions << home;
  }
  for (QWidget* action : actions) row->addWidget(action);
  // Keeps the title centred whatever is on either side.
  const int leadingWidth = leading->sizeHint().width();
  int trailingWidth = 0;
  for (QWidget* action : actions) trailingWidth += action->sizeHint().width() + row->spacing();
  // The narrower side gets a spacer next to the title. With a leading button 40 wide and two
  // actions of 40, the trailing side counts 2 * (40 + 4) = 88, so 48 goes in at index 1; with no
  // actions, 40 goes in after the title.
  if (trailingWidth > leadingWidth)
    row->insertSpacing(1, trailingWidth - leadingWidth);
  else if (leadingWidth > trailingWidth)
    row->insertSpacing(row->count() - actions.size(), leadingWidth - trailingWidth);

  // Joining the column also makes the bar the parent of the row's widgets.
  column->addLayout(row, 1);
  if (options.bottom) column->addWidget(options.bottom);
}

QSize MyAppBar::sizeHint() const { return {QWidget::sizeHint().width(), m_height}; }

void MyAppBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal r = 30;
  const QRectF box = rect();
  QPainterPath path;
  path.moveTo(box.topLeft());
  path.lineTo(box.topRight());
  path.lineTo(box.right(), box.bottom() - r);
  // The corner is the curve's control point: on a bar 400 by 70 the edge leaves the right side at
  // y = 40 and meets the bottom at x = 370.
  path.quadTo(box.bottomRight(), QPointF(box.right() - r, box.bottom()));
  path.lineTo(box.left() + r, box.bottom());
  path.quadTo(box.bottomLeft(), QPointF(box.left(), box.bottom() - r));
  path.closeSubpath();
  painter.fillPath(path, isDarkModeInForce() ? AppColors::darkSurface() : AppColors::accent());
}
