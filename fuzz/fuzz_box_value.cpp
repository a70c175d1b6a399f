// The box store's codec, on any bytes a box file could hold as one stored value: what opening a box
// checks (skip) must fail exactly where building the value on first use (read) fails, since a value
// that passed the check is built later without a way to fail; a value that reads must write again,
// and what it writes must read back to the same bytes.
#include "fuzz_check.h"

#include "model/class/dr_name_for_msl.h"
#include "model/class/drname_for_test.h"
#include "model/class/notes_model.h"

#include "platform/boxstore/byte_io.h"

namespace {
const platform::AdapterSet& adapters() {
  static const platform::AdapterSet* set = [] {
    auto* made = new platform::AdapterSet;
    made->add(std::make_unique<DrnameForTestAdapter>());
    made->add(std::make_unique<NotesModelAdapter>());
    made->add(std::make_unique<DrNameForMSLAdapter>());
    return made;
  }();
  return *set;
}

struct Reading {
  bool ok = false;
  qsizetype left = 0;
  QVariant value;
};

Reading readOnce(QByteArrayView bytes, bool build, platform::TextCache* cache = nullptr) {
  Reading reading;
  platform::BoxReader reader(bytes, &adapters(), cache);
  try {
    if (build)
      reading.value = reader.read();
    else
      reader.skip();
    reading.ok = true;
    reading.left = reader.remaining();
  } catch (const platform::BoxError&) {
  }
  return reading;
}

QByteArray encode(const QVariant& value) {
  platform::BoxWriter writer(&adapters());
  writer.write(value);
  return writer.take();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const Reading checked = readOnce(bytes, false);
  const Reading built = readOnce(bytes, true);
  FUZZ_CHECK(checked.ok == built.ok,
             "the check at open and the first read disagree on whether the value reads");
  if (!built.ok) return 0;
  FUZZ_CHECK(checked.left == built.left, "the check at open and the first read end at different bytes");

  // The texts shared while a whole box is read are the texts themselves.
  platform::TextCache cache;
  const Reading shared = readOnce(bytes, true, &cache);
  const Reading again = readOnce(bytes, true, &cache);
  FUZZ_CHECK(shared.ok && again.ok, "a value that reads fails to read with shared texts");

  QByteArray written;
  try {
    written = encode(built.value);
  } catch (const platform::BoxError& error) {
    FUZZ_CHECK(false, QStringLiteral("a value that reads does not write: ") + error.text());
  }
  FUZZ_CHECK(encode(shared.value) == written && encode(again.value) == written,
             "a value read with shared texts differs from one read without");
  const Reading reread = readOnce(written, true);
  FUZZ_CHECK(reread.ok && reread.left == 0, "what a value writes does not read back whole");
  FUZZ_CHECK(encode(reread.value) == written, "a value written and read back writes other bytes");
  return 0;
}
