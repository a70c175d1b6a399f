// The network-time answer, on any datagram: only a server answer (48 bytes or more, mode 4) that
// echoes our transmit timestamp counts; stratum 0 or no transmit time is a refusal; the offset is the
// NTP one, and lies between the server's two times less our two.
#include "fuzz_check.h"

#include "platform/net/ntp_client.h"

#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::InputReader input(data, size);
  // Our clock between 1970 and 2100, and an arrival up to ten minutes after the sending.
  const qint64 t1 = qint64(input.number(6) % 4102444800000ull);
  const qint64 t4 = t1 + qint64(input.number(3) % 600000);
  const quint64 sent = platform::toNtpTimestamp(t1) | (input.number(3) & 0xFFFFF);
  const bool echo = input.byte() & 1;
  QByteArray datagram = input.rest();
  if (echo && datagram.size() >= 32) qToBigEndian(sent, datagram.data() + 24);

  const platform::NtpAnswer answer = platform::readNtpAnswer(datagram, sent, t1, t4);
  const bool ours = datagram.size() >= 48 && (datagram[0] & 0x07) == 4 &&
                    qFromBigEndian<quint64>(datagram.constData() + 24) == sent;
  FUZZ_CHECK((answer.kind != platform::NtpAnswer::NotOurs) == ours, "a datagram was taken for another");
  if (!ours) return 0;
  const quint64 receive = qFromBigEndian<quint64>(datagram.constData() + 32);
  const quint64 transmit = qFromBigEndian<quint64>(datagram.constData() + 40);
  const bool refused = datagram[1] == 0 || transmit == 0;
  FUZZ_CHECK((answer.kind == platform::NtpAnswer::Refused) == refused, "a refusal was misread");
  if (refused) return 0;
  const qint64 t2 = platform::fromNtpTimestamp(receive), t3 = platform::fromNtpTimestamp(transmit);
  const qint64 low = std::min(t2 - t1, t3 - t4), high = std::max(t2 - t1, t3 - t4);
  FUZZ_CHECK(answer.offsetMs >= low && answer.offsetMs <= high, "the offset lies outside the two measures");
  // A timestamp read in its era is the millisecond written.
  FUZZ_CHECK(platform::fromNtpTimestamp(platform::toNtpTimestamp(t1)) == t1,
             "a timestamp does not read back");
  return 0;
}
