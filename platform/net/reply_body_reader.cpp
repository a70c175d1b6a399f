#include "platform/net/reply_body_reader.h"

#include <QNetworkReply>

namespace platform {

namespace {
// A length the server claims is trusted this far for the first allocation; a larger body still
// grows its buffer as it comes.
constexpr qint64 kMostReserved = 64 * 1024 * 1024;
}  // namespace

ReplyBodyReader::ReplyBodyReader(QNetworkReply* reply, qint64 pieceBytes)
    : QObject(reply), m_reply(reply), m_pieceBytes(qMax<qint64>(1, pieceBytes)) {
  connect(reply, &QIODevice::readyRead, this, &ReplyBodyReader::schedule);
  connect(reply, &QNetworkReply::finished, this, &ReplyBodyReader::schedule);
  if (reply->isFinished() || reply->bytesAvailable() > 0) schedule();
}

void ReplyBodyReader::reserveFromLength() {
  if (m_reserved) return;
  const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
  if (!length.isValid()) return;  // headers not in yet, or no length given: the buffer grows
  m_reserved = true;
  const qint64 bytes = length.toLongLong();
  if (bytes > 0) m_body.reserve(qsizetype(qMin(bytes, kMostReserved)));
}

// A piece at a time, each from a turn of its own: the next is posted behind whatever else is
// queued (a paint, input), and the event loop runs those first.
void ReplyBodyReader::schedule() {
  if (m_scheduled || m_complete) return;
  m_scheduled = true;
  QMetaObject::invokeMethod(this, &ReplyBodyReader::readPiece, Qt::QueuedConnection);
}

void ReplyBodyReader::readPiece() {
  m_scheduled = false;
  if (m_complete) return;
  if (m_reply->isOpen()) {
    reserveFromLength();
    const qint64 wanted = qMin(m_reply->bytesAvailable(), m_pieceBytes);
    if (wanted > 0) {
      const qsizetype at = m_body.size();
      m_body.resize(at + qsizetype(wanted));
      const qint64 got = m_reply->read(m_body.data() + at, wanted);
      m_body.resize(at + qsizetype(qMax<qint64>(0, got)));
    }
    if (m_reply->bytesAvailable() > 0) {
      schedule();
      return;
    }
  }
  if (!m_reply->isFinished()) return;  // more comes with the next readyRead
  // An exchange aborted (its time limit) is closed, its buffer dropped: what came of it is no body.
  if (!m_reply->isOpen()) m_body = QByteArray();
  m_complete = true;
  emit complete();
}

}  // namespace platform
