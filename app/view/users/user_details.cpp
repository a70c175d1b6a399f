/*
 * Builds the parts that show one user: a header with photo and name, a card of labelled details
 * and a black full-screen photo page. They are free functions that keep no state and read the row
 * only while building. The header passes the photo's address as text to its callback, and
 * photoPage turns such a text back into a QUrl. Both make their photo react to taps and keys
 * through TapFilter.
 */
#include "view/users/user_details.h"

#include "app_host.h"
#include "control/users/users_data.h"
#include "model/class/json_text.h"
#include "model/design/app_icons.h"
#include "model/design/card.h"
#include "model/design/customimage.h"
#include "model/design/customimagecircular.h"
#include "model/design/icon_button.h"
#include "model/design/list_rows.h"
#include "model/design/waiting.h"
#include "model/function/page_actions.h"
#include "model/theme/apptextstyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// arrow_back: the full-screen photo's only control.
constexpr char16_t kArrowBack = 0xE5C4;
constexpr int kPhotoSize = 120;

// Runs `onTap` on a left click of `target`, and on Enter or Space while it has the focus (it takes
// the focus by Tab, so that the keyboard reaches what a tap does).
class TapFilter : public QObject {
 public:
  // Being a child of the target, the filter is deleted with it, which is why callers can create
  // one with a bare new and keep no pointer.
  TapFilter(QWidget* target, std::function<void()> onTap) : QObject(target), m_onTap(std::move(onTap)) {
    target->installEventFilter(this);
    target->setCursor(Qt::PointingHandCursor);
    target->setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The type is tested before the cast, since only mouse events may be read as QMouseEvent; the
    // key below follows the same rule.
    const bool clicked = event->type() == QEvent::MouseButtonRelease &&
                         static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    // Events other than a key press give 0, which matches none of the keys tested: a mouse move
    // yields clicked false and key 0 and is passed on.
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (clicked || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
      m_onTap();
      // Returning true ends the handling here, so the target never sees the release or key that
      // counted as a tap.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> m_onTap;
};

// A key the row lacks reaches textForm as an undefined JSON value, so callers need not test for it
// first.
QString text(const QJsonObject& row, const char* key) { return textForm(row.value(QLatin1String(key))); }
}  // namespace

namespace user_details {

QWidget* header(AppHost& host, const QJsonObject& row,
                const std::function<void(const QString&)>& onPhotoTap) {
  auto* block = new QWidget;
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(10, 16, 10, 8);
  column->setSpacing(6);
  // Fully encoded: the name stays one segment when the address is read back from this text.
  const QString url = userPhotoUrl(host, row).toString(QUrl::FullyEncoded);
  auto* photo = new CustomeImageCircular(host, url, kPhotoSize, kPhotoSize);
  photo->setObjectName(QStringLiteral("userPhoto"));
  // Copies the callback and the address, so neither the caller's function object nor this call has
  // to last until the tap. The callback is called unchecked and must not be empty.
  new TapFilter(photo, [onPhotoTap, url] { onPhotoTap(url); });
  column->addWidget(photo, 0, Qt::AlignHCenter);

  QLabel* name = plainLabel(text(row, "users_name"), QStringLiteral("userName"));
  fontStyle20w500().applyTo(name);
  QLabel* position = plainLabel(text(row, "users_position"), QStringLiteral("userPosition"));
  fontStyle15Bold().applyTo(position);
  QLabel* email = plainLabel(text(row, "users_email"), QStringLiteral("userEmail"));
  fontStyle15().applyTo(email);
  for (QLabel* label : {name, position, email}) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Lets the user mark the text with the mouse to copy it.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(label);
  }
  return block;
}

// The lines and their order are fixed; a field missing from the row does not remove its line.
QWidget* detailsCard(const QJsonObject& row) {
  auto* card = new Card;
  card->setObjectName(QStringLiteral("userDetails"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 10, 0, 10);
  column->setSpacing(8);
  column->addWidget(CustomListTile(QStringLiteral("Zone"), text(row, "users_zone")));
  column->addWidget(CustomListTile(QStringLiteral("Adress"), text(row, "users_adress")));
  column->addWidget(CustomListTile(QStringLiteral("Date of Birth"), text(row, "users_birth")));
  column->addWidget(CustomListTile(QStringLiteral("Date of Hiring"), text(row, "users_hiring")));
  column->addWidget(CustomListTile(QStringLiteral("Phone No."), text(row, "users_phone")));
  column->addWidget(CustomListTile(QStringLiteral("Date of creation"), text(row, "users_creation")));
  return card;
}

QWidget* photoPage(AppHost& host, const QString& url, QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("photoPage"));
  // A child widget does not paint its own background by default, so the black set below would not
  // show without this.
  page->setAutoFillBackground(true);
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, Qt::black);
  page->setPalette(palette);
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);

  // The page may receive a click after the host is gone; the guarded pointer then turns close into
  // a no-op.
  QPointer<AppHost> guard(&host);
  // Shared by the back button and the photo, so both leave the page in the same way.
  const auto close = [guard] {
    if (guard) closeDialogAction(*guard);
  };
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(8, 8, 8, 8);
  QToolButton* back =
      iconButton(kArrowBack, 26, Qt::white, QStringLiteral("photoBack"), QStringLiteral("Back"));
  QObject::connect(back, &QToolButton::clicked, page, close);
  bar->addWidget(back);
  bar->addStretch(1);
  column->addLayout(bar);

  // The whole page below the bar, the photo kept whole and undistorted in it, however large.
  platform::NetworkImageOptions options;
  options.fit = platform::ImageFit::Contain;
  options.fallback = placeholderPicture();
  options.fallbackFit = platform::ImageFit::Contain;
  auto* photo = new platform::NetworkImage(imageCache(host), QUrl(url), options, new WaitingIndicator());
  photo->setObjectName(QStringLiteral("photoFull"));
  photo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // An explicit minimum replaces the widget's own size hint, so a large picture cannot force the
  // page to grow. It is 1 and not 0 because Qt treats 0 as no minimum set.
  photo->setMinimumSize(1, 1);
  new TapFilter(photo, close);
  column->addWidget(photo, 1);
  // Starts the keyboard on the back button; Qt applies the focus once the page becomes visible if
  // it is not shown yet.
  back->setFocus();
  return page;
}

}  // namespace user_details
