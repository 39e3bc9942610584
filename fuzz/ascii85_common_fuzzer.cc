// DecodeASCII85Common on any text: the same bytes, verdict and fault offset whether the stream
// hands it over whole or in short reads; a known verdict, the offset inside the text; and the
// encoding of any bytes decodes back to them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vek/dstruct/ascii85_common.h"
#include "vek/platform/stream.h"
#include "vek/testing/streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int32_t most = data[0] % 16 + 1;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

  vek::platform::TStringStream whole(text), out1, out2;
  int64_t at1 = -2, at2 = -2;
  const int32_t r1 = Dstruct::DecodeASCII85Common(whole, out1, &at1);
  vek::testing::ShortReadStream pieces(text, most);
  const int32_t r2 = Dstruct::DecodeASCII85Common(pieces, out2, &at2);
  if (r1 != r2 || at1 != at2 || out1.DataString() != out2.DataString()) std::abort();
  if (r1 > 0 || r1 < Dstruct::kA85CommonLoneDigit) std::abort();
  if ((r1 == 0) != (at1 == -1) || at1 > static_cast<int64_t>(text.size())) std::abort();
  if (out1.GetSize() > 4 * static_cast<int64_t>(text.size())) std::abort();

  vek::platform::TStringStream bytes(text), coded, back;
  Dstruct::EncodeASCII85Common(bytes, coded);
  coded.SetPosition(0);
  int64_t at = -2;
  if (Dstruct::DecodeASCII85Common(coded, back, &at) != 0 || at != -1) std::abort();
  if (back.DataString() != text) std::abort();
  return 0;
}
