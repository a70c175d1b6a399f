#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

class AppHost;

// A flat button 35 high, rounded by 20, on `color`, its label in fontStyle14Button (black).
QPushButton* CustomActionButton(std::function<void()> onPressed, const QString& text, const QColor& color);

// The same look with the label in fontStyleDefault, shown only to company-wide users and MSL staff;
// for everyone else it is hidden and takes no space.
QPushButton* ActionButton(AppHost& host, std::function<void()> onPressed, const QString& text,
                          const QColor& color);

// The gallery's round add button (tooltip "Add new File") that opens "/galleryinsert" on top; shown
// under the same condition as ActionButton.
QPushButton* FloatingButtonDesign(AppHost& host);

// A floating button rounded by 30 on the accent, with a black icon (the outlined pen by default).
// It runs `onPressed`, or opens `route` on top when no action is given.
QPushButton* CustomFloatingButton(AppHost& host, std::function<void()> onPressed, const QString& route = {},
                                  const QString& tooltip = {}, std::optional<char16_t> icon = std::nullopt,
                                  int iconSize = 30);

// A raised button on the accent with its label in fontStyleDefault.
QWidget* CustomElevatedButton(std::function<void()> onPressed, const QString& text);
// The same on red 0xFFF81100 with the label in fontStyle15ButtonRed (white).
QWidget* CustomElevatedButtonRed(std::function<void()> onPressed, const QString& text);

// A text button of the account pages ("Forget password?", "Click here"): no frame, its label in
// fontStyle15Bold, 20 of padding at the sides.
QPushButton* TextLinkButton(const QString& text, const QString& objectName);
