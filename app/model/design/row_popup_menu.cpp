#include "model/design/row_popup_menu.h"

#include "model/design/app_icons.h"
#include "model/design/icon_button.h"
#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"
#include "model/theme/apptheme.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcRowMenu, "velmora.rowmenu")

RowPopupMenu::RowPopupMenu(QWidget* parent, const QList<PopupMenuItem>& items,
                           std::function<void(const QString&)> onChosen)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint), m_onChosen(std::move(onChosen)) {
  setObjectName(QStringLiteral("rowPopupMenu"));
  setAttribute(Qt::WA_DeleteOnClose);
  const bool dark = isDarkModeInForce();
  const QColor surface = dark ? AppColors::darkSurface() : QColor(Qt::white);
  const QColor ink = dark ? QColor(Qt::white) : QColor(Qt::black);
  // A grey, not the accent: an icon drawn in the accent stays visible on the entry in focus.
  const QColor hover = dark ? QColor(0x42, 0x42, 0x42) : QColor(0xE6, 0xE6, 0xE6);
  setStyleSheet(QStringLiteral("#rowPopupMenu { background: %1; border: 1px solid %2; border-radius: 8px; }")
                    .arg(surface.name(), QColor(0, 0, 0, 60).name(QColor::HexArgb)));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 6, 4, 6);
  column->setSpacing(0);
  const QFont font = fontStyleDefault().font;
  for (const PopupMenuItem& item : items) {
    const QColor color = item.destructive ? AppColors::destructiveRed() : ink;
    auto* entry = new QPushButton;
    entry->setObjectName(QStringLiteral("rowPopupMenu_") + item.id);
    entry->setFlat(true);
    entry->setFont(font);
    entry->setCursor(Qt::PointingHandCursor);
    if (item.icon) {
      entry->setIcon(fontIcon(item.icon, 20, item.iconColor.isValid() ? item.iconColor : color));
      entry->setIconSize(QSize(20, 20));
    }
    // A push button's text is no markup, and "&" would be a mnemonic: it is doubled to stay itself.
    entry->setText(QString(item.text).replace(u'&', QStringLiteral("&&")));
    entry->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; text-align: left; padding: 8px 18px 8px 12px;"
                       " border: none; background: transparent; }"
                       "QPushButton:hover, QPushButton:focus { background: %2; border-radius: 4px; }")
            .arg(color.name(), hover.name()));
    const QString id = item.id;
    connect(entry, &QPushButton::clicked, this, [this, id] { choose(id); });
    column->addWidget(entry);
    m_entries.append(entry);
  }
}

void RowPopupMenu::popup(QPoint globalPos) {
  adjustSize();
  QPoint at = globalPos;
  // A point off every screen (a row scrolled out of sight) is brought onto the window's screen.
  const QScreen* screen = QGuiApplication::screenAt(globalPos);
  if (!screen && parentWidget()) screen = parentWidget()->screen();
  if (screen) {
    const QRect area = screen->availableGeometry();
    at.setX(qBound(area.left(), at.x(), area.right() - width()));
    at.setY(qBound(area.top(), at.y(), area.bottom() - height()));
  }
  move(at);
  show();
  if (!m_entries.isEmpty()) m_entries.first()->setFocus(Qt::PopupFocusReason);
}

void RowPopupMenu::choose(const QString& id) {
  std::function<void(const QString&)> chosen = std::move(m_onChosen);
  m_onChosen = nullptr;
  close();
  if (!chosen) return;
  // Run after the menu has gone, on a later turn: the action may open a page or a dialog, and
  // nothing it throws may leave the click.
  QTimer::singleShot(0, [chosen = std::move(chosen), id] {
    try {
      chosen(id);
    } catch (const std::exception& error) {
      qCWarning(lcRowMenu) << "a menu entry's action failed:" << error.what();
    }
  });
}

void RowPopupMenu::keyPressEvent(QKeyEvent* event) {
  const int at = int(m_entries.indexOf(qobject_cast<QPushButton*>(focusWidget())));
  switch (event->key()) {
    case Qt::Key_Escape:
      close();
      return;
    case Qt::Key_Down:
    case Qt::Key_Tab:
      if (!m_entries.isEmpty()) m_entries[(at + 1) % m_entries.size()]->setFocus();
      return;
    case Qt::Key_Up:
    case Qt::Key_Backtab:
      if (!m_entries.isEmpty()) m_entries[(at - 1 + m_entries.size()) % m_entries.size()]->setFocus();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (at >= 0) m_entries[at]->click();
      return;
    default:
      QFrame::keyPressEvent(event);
  }
}
