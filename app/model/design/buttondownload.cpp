/*
 * Wraps an asynchronous button in a centred row and recolours it as its state changes. The
 * constructor sets up the timings, spinner and font, then connects the state signal to restyle(),
 * which rebuilds the whole style sheet from the state and the stored colour. The host is read only
 * during construction.
 */
#include "model/design/buttondownload.h"

#include "app_host.h"

#include "model/theme/app_colors.h"
#include "model/theme/apptextstyle.h"

#include "platform/widgets/spinner.h"

#include <QHBoxLayout>

QString toString(Buttonstatus status) {
  switch (status) {
    case Buttonstatus::loading:
      return QStringLiteral("Buttonstatus.loading");
    case Buttonstatus::success:
      return QStringLiteral("Buttonstatus.success");
    case Buttonstatus::error:
      return QStringLiteral("Buttonstatus.error");
  }
  // Reached only by a value cast from outside the enum; the result is then a null string.
  return {};
}

ButtonDownload::ButtonDownload(AppHost& host, platform::AsyncButton::Action onPressed, const QColor& color,
                               const QString& text, QWidget* parent)
    : QWidget(parent), m_button(new platform::AsyncButton(text, std::move(onPressed))), m_color(color) {
  setObjectName(QStringLiteral("buttonDownload"));
  m_button->setDurations(host.config().buttonWaitingMs, 100);
  m_button->setObjectName(QStringLiteral("buttonDownloadButton"));
  auto* spinner = new platform::CircularSpinner(16, Qt::black);
  m_button->setLoadingWidget(spinner);
  fontStyleDefault().applyTo(m_button);
  m_button->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 10, 0, 10);
  row->addStretch();
  row->addWidget(m_button);
  row->addStretch();
  connect(m_button, &platform::AsyncButton::stateChanged, this, &ButtonDownload::restyle);
  // The signal reports later changes only, so the resting look has to be applied once by hand.
  restyle(platform::AsyncButton::State::Idle);
}

// Each call replaces the previous sheet, so leaving the error state brings m_color back without
// extra work. Colours are written as #AARRGGBB, which keeps a translucent colour's alpha.
void ButtonDownload::restyle(platform::AsyncButton::State state) {
  const QColor background =
      state == platform::AsyncButton::State::Error ? AppColors::destructiveRed() : m_color;
  const bool loading = state == platform::AsyncButton::State::Loading;
  // The pill follows its face, a small square round the spinner or the text with its padding; the
  // button itself moves the width from one face to the next.
  m_button->setStyleSheet(
      QStringLiteral("QPushButton { background: %1; color: black; border: none; border-radius: 16px;"
                     " padding: %2; }")
          .arg(background.name(QColor::HexArgb),
               loading ? QStringLiteral("8px") : QStringLiteral("8px 16px")));
}
