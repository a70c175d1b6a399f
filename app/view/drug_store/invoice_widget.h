#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;

// One row of an invoice card: the icon and the text (size 16, wrapped, plain) in `color`, 8 apart,
// the text taking the rest of the width. Without a colour the row is the theme's grey, chosen when
// it is made.
class InvoiceWidget : public QWidget {
  Q_OBJECT
 public:
  InvoiceWidget(const QString& text, char16_t icon, std::optional<QColor> color = std::nullopt,
                QWidget* parent = nullptr);
  QLabel* label() const { return m_label; }
  QColor color() const { return m_color; }

 private:
  QLabel* m_label;
  QColor m_color;
};

// The icons of the invoice cards.
namespace invoice_icons {
inline constexpr char16_t kPharmacy = 0xE550;     // local_pharmacy
inline constexpr char16_t kNumbers = 0xEAC7;      // numbers
inline constexpr char16_t kStore = 0xE8D1;        // store
inline constexpr char16_t kList = 0xE896;         // list
inline constexpr char16_t kPercent = 0xEB58;      // percent
inline constexpr char16_t kDateRange = 0xE916;    // date_range
inline constexpr char16_t kNote = 0xE06F;         // note
inline constexpr char16_t kPerson = 0xE7FD;       // person
inline constexpr char16_t kHourglass = 0xE88B;    // hourglass_empty
inline constexpr char16_t kCancel = 0xE5C9;       // cancel
inline constexpr char16_t kCheckCircle = 0xE86C;  // check_circle
inline constexpr char16_t kProgress = 0xE863;     // autorenew
inline constexpr char16_t kImage = 0xE3F4;        // image
}  // namespace invoice_icons
