#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

class QNetworkReply;

namespace platform {

// Takes a reply's body out of it as it arrives, one bounded piece per turn of the event loop, so
// that a body of any size never costs the UI thread more than one piece's copy at a time (a list
// reply runs to tens of megabytes). The buffer is reserved from the Content-Length when the reply
// gives one. complete() is signalled once the reply has finished and every byte of it has been
// taken; a reply closed before that (aborted on a time limit) leaves no body, as nothing of it can
// be read then. A child of the reply: it goes with it.
class ReplyBodyReader : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kPieceBytes = 256 * 1024;

  explicit ReplyBodyReader(QNetworkReply* reply, qint64 pieceBytes = kPieceBytes);

  bool isComplete() const { return m_complete; }
  // The body read so far (all of it once complete); the reader keeps nothing after.
  QByteArray takeBody() { return std::exchange(m_body, {}); }

 signals:
  void complete();

 private:
  void reserveFromLength();
  void schedule();
  void readPiece();

  QNetworkReply* m_reply;
  qint64 m_pieceBytes;
  QByteArray m_body;
  bool m_scheduled = false;
  bool m_reserved = false;
  bool m_complete = false;
};

}  // namespace platform
