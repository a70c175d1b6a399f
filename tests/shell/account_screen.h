#pragma once

// A page of the way in of a new account, signed out, in the whole application against the fake
// backend, with what the tests of those pages share: typing into a field, pressing a submit button
// until it settles, and reading what the user was told.
#include "screen_fixture.h"

#include "model/design/customtextformfield.h"

#include "platform/feedback/feedback.h"
#include "platform/widgets/async_button.h"

#include <QLineEdit>
#include <QTest>

namespace testing_support {

struct AccountScreen : ScreenFixture {
  // Signed out with `preferences` left by an earlier run, on `route` opened alone, after
  // `beforeOpen` has scripted the backend; the pages in `standIns` are labels recording how they
  // were opened.
  AccountScreen(const QString& route, const QVariant& arguments, const QVariantMap& preferences,
                const QStringList& standIns, QSize window = {1000, 700},
                const std::function<void(FakeBackend&)>& beforeOpen = {})
      : ScreenFixture(options(preferences, standIns, window)) {
    if (beforeOpen) beforeOpen(backend);
    openAlone(route, arguments);
  }
  static Options options(const QVariantMap& preferences, const QStringList& standIns, QSize window) {
    Options options;
    options.signedIn = false;
    options.session = preferences;
    options.pages = standIns;
    options.windowSize = window;
    return options;
  }

  CustomTextFormField* field(const QString& name) const { return find<CustomTextFormField>(name); }
  QLineEdit* editor(const QString& name) const { return qobject_cast<QLineEdit*>(field(name)->editor()); }
  QString errorUnder(const QString& name) const { return field(name)->errorText().value_or(QString()); }
  // Types as the user does; text beyond ASCII goes in as an input method commits it.
  void type(const QString& name, const QString& text) const {
    QLineEdit* line = editor(name);
    line->setFocus();
    bool ascii = true;
    for (const QChar c : text) ascii = ascii && c.unicode() < 128;
    if (ascii)
      QTest::keyClicks(line, text);
    else
      line->insert(text);
  }

  // Presses the button and waits until it is back to its text, or gone with its page; the face it
  // showed after its action (Success or Error).
  platform::AsyncButton::State press(const QString& name) const {
    QList<platform::AsyncButton::State> seen;
    const QPointer<platform::AsyncButton> pressed = find<platform::AsyncButton>(name);
    const QMetaObject::Connection watch =
        QObject::connect(pressed, &platform::AsyncButton::stateChanged, pressed,
                         [&seen](platform::AsyncButton::State state) { seen << state; });
    QTest::mouseClick(pressed, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return seen.size() >= 3 || !pressed; }, 10000))
      qWarning("the button did not settle");
    QObject::disconnect(watch);
    return seen.size() >= 2 ? seen[1] : platform::AsyncButton::State::Loading;
  }

  // The dialogs the user was told, "title|text" each, in order.
  QStringList toldDialogs() const { return probe->toldDialogs(); }
};

}  // namespace testing_support
