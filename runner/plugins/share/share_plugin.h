#pragma once

#include "plugins/common/url_opener.h"

#include "engine/channels.h"

#include <QObject>
#include <QUrl>

// The native side of sharing a text. A desktop has no share sheet, so the text goes to the mail
// composer the desktop opens for a "mailto:" address, subject "Velmora" and the text as its body;
// when no composer opens, the text is put on the clipboard instead, for the user to paste.
//
// Method: "share" {text: text} -> true when a composer opened, false when the text went to the
// clipboard; the error "invalid-text" when no text is given.
class SharePlugin : public QObject {
  Q_OBJECT
 public:
  // `opener` empty: the desktop's. Tests hand in their own.
  explicit SharePlugin(UrlOpener opener = {}, QObject* parent = nullptr);

  static SharePlugin* registerWith(engine::Channels& channels, QObject* owner, UrlOpener opener = {});

  // mailto:?subject=Velmora&body=<the text, percent-encoded>
  static QUrl mailtoUrl(const QString& text);

  void handle(const QString& method, const QVariant& arguments, const engine::ChannelReply& reply);

 private:
  UrlOpener m_opener;
};
