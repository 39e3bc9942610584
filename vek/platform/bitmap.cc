/*
 * Keeps a picture as rows of 32-bit pixels, 0x00RRGGBB, and turns it into BMP or PNG bytes and
 * back. Saving encodes the whole picture in memory before anything is written. Loading collects
 * the bytes first, picks the decoder by how they begin and decodes into a temporary bitmap, whose
 * pixels are taken over only on success. PNG goes through libpng, except on Windows, where a small
 * writer below takes its place and reading is refused. The decoders size their target with
 * SetSize, so its limit holds for loaded pictures too.
 */
#include "vek/platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "vek/platform/canvas.h"
#include "vek/platform/exception.h"
#include "vek/platform/filestream.h"
#include "vek/platform/properties.h"
#include "vek/platform/stream.h"
#include "vek/platform/strutil.h"

#ifndef _WIN32
#include <png.h>
#endif

namespace vek::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Least significant byte first, as BMP fields and the lengths of stored deflate blocks need it:
// 0x1234 becomes 34 12.
void Put16(Bytes& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(Bytes& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
uint32_t Get16(const uint8_t* p) { return p[0] | (uint32_t{p[1]} << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

// Writes all of `b` to the stream (the platform's write error if it takes less).
void WriteAll(TStream& Stream, const Bytes& b) {
  for (size_t pos = 0; pos < b.size();) {
    int32_t n = static_cast<int32_t>(std::min<size_t>(b.size() - pos, 1 << 30));
    Stream.WriteBuffer(b.data() + pos, n);
    pos += static_cast<size_t>(n);
  }
}

[[noreturn]] void NotAPicture(const std::string& what) {
  throw EInvalidGraphic(what + " is not a valid PNG or BMP picture");
}

// ------------------------------------------------------------------------------------ BMP

Bytes EncodeBMP(const TBitmap& bmp) {
  const uint32_t w = bmp.Width(), h = bmp.Height();
  // BMP rows are padded to a multiple of 4 bytes: for w = 5, 15 bytes become (15 + 3) & ~3 = 16,
  // so the loop at the end of each row adds one zero.
  const uint32_t stride = (w * 3 + 3) & ~3u;
  const uint32_t image = stride * h;
  Bytes b;
  b.reserve(54 + image);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + image);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);  // BITMAPINFOHEADER
  Put32(b, w);
  Put32(b, h);  // bottom-up
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);  // no compression
  Put32(b, image);
  Put32(b, 3780);  // 96 pixels per inch
  Put32(b, 3780);
  Put32(b, 0);
  Put32(b, 0);
  for (uint32_t y = w == 0 ? 0 : h; y-- > 0;) {  // no rows of bytes without a pixel to a row
    const uint32_t* row = bmp.ScanLine(static_cast<int32_t>(y));
    for (uint32_t x = 0; x < w; ++x) {
      b.push_back(static_cast<uint8_t>(row[x]));
      b.push_back(static_cast<uint8_t>(row[x] >> 8));
      b.push_back(static_cast<uint8_t>(row[x] >> 16));
    }
    for (uint32_t pad = w * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

void DecodeBMP(const Bytes& b, TBitmap& bmp, const std::string& what) {
  if (b.size() < 54) NotAPicture(what);
  const uint32_t offset = Get32(&b[10]), header = Get32(&b[14]);
  if (header < 40 || 14 + uint64_t{header} > b.size()) NotAPicture(what);
  const int32_t w = static_cast<int32_t>(Get32(&b[18]));
  const int32_t hs = static_cast<int32_t>(Get32(&b[22]));
  const uint32_t bpp = Get16(&b[28]), compression = Get32(&b[30]);
  // A negative height means that the rows are stored top first, and it is turned positive below;
  // INT32_MIN has no positive counterpart and is refused.
  if (w < 0 || hs == INT32_MIN || (bpp != 24 && bpp != 32) ||
      !(compression == 0 || (compression == 3 && bpp == 32)))
    NotAPicture(what);
  const bool top_down = hs < 0;
  const int32_t h = top_down ? -hs : hs;
  const uint64_t bytes_pp = bpp / 8,
                 stride = (uint64_t{static_cast<uint32_t>(w)} * bytes_pp + 3) & ~uint64_t{3};
  // Testing offset first keeps b.size() - offset from wrapping. The product cannot overflow: it is
  // at most (2^33 - 4) * (2^31 - 1), just below 2^64. A header that claims more rows than the data
  // holds fails here, before SetSize allocates anything.
  if (offset > b.size() || stride * static_cast<uint64_t>(h) > b.size() - offset) NotAPicture(what);
  bmp.SetSize(w, h);
  if (w == 0) return;  // no pixels, however many rows
  for (int32_t y = 0; y < h; ++y) {
    // In a bottom-up file of 3 rows, y = 0 is read from stored row 2.
    const uint8_t* src =
        b.data() + offset + stride * static_cast<uint64_t>(top_down ? y : h - 1 - y);
    uint32_t* dst = bmp.ScanLine(y);
    for (int32_t x = 0; x < w; ++x, src += bytes_pp)
      dst[x] = src[0] | (uint32_t{src[1]} << 8) | (uint32_t{src[2]} << 16);
  }
}

// ------------------------------------------------------------------------------------ PNG

#ifndef _WIN32

struct PngReader {
  const Bytes* data;
  size_t pos;
};

// libpng's messages are not printed; its errors come back through the jump buffer.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

[[noreturn]] void EmptyPng() {
  throw EInvalidGraphic("An empty bitmap (0 pixels wide or high) cannot be saved as PNG");
}

Bytes EncodePNG(const TBitmap& bmp) {
  if (bmp.Width() == 0 || bmp.Height() == 0) EmptyPng();
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Covers both failures, as info is also null when png could not be created.
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    throw EOutOfMemory("Out of memory while writing a PNG picture");
  }
  std::vector<uint8_t> row(static_cast<size_t>(bmp.Width()) * 3);
  // setjmp returns 0 now; a later libpng error jumps back here with 1. The jump runs no
  // destructors, so out and row have to be constructed above this line.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw EInvalidGraphic("The PNG picture could not be encoded");
  }
  // The flush callback does nothing but has to be given: without one libpng falls back on its
  // default, which would take &out for a FILE pointer.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep d, png_size_t n) {
        auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
        o->insert(o->end(), d, d + n);
      },
      [](png_structp) {});
  png_set_IHDR(png, info, bmp.Width(), bmp.Height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < bmp.Height(); ++y) {
    const uint32_t* src = bmp.ScanLine(y);
    for (int32_t x = 0; x < bmp.Width(); ++x) {
      row[x * 3] = static_cast<uint8_t>(src[x] >> 16);
      row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void DecodePNG(const Bytes& b, TBitmap& bmp, const std::string& what) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    throw EOutOfMemory("Out of memory while reading " + what);
  }
  PngReader reader{&b, 0};
  // Everything with a destructor lives before the jump point.
  std::vector<uint8_t> rgb;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    NotAPicture(what);
  }
  png_set_read_fn(png, &reader, [](png_structp p, png_bytep d, png_size_t n) {
    auto* r = static_cast<PngReader*>(png_get_io_ptr(p));
    // pos grows only after this check, so it never passes the size and the subtraction cannot
    // wrap. A request for more than is left ends in the jump above.
    if (r->data->size() - r->pos < n) png_error(p, "truncated");
    std::memcpy(d, r->data->data() + r->pos, n);
    r->pos += n;
  });
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, type = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
  // Checked before the buffers below are sized from these numbers; the same limit in SetSize would
  // come too late for them.
  if (w > INT32_MAX || h > INT32_MAX || uint64_t{w} * h > uint64_t{kMaxBitmapPixels})
    png_error(png, "too large");
  // These settings bring the PNG colour types to three 8-bit samples a pixel: palettes and
  // low-depth grey are expanded, 16-bit samples cut to 8, alpha dropped and grey repeated for red,
  // green and blue. png_read_update_info has to follow them, so that the row size tested next is
  // that of the converted rows.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t{w} * 3) png_error(png, "unexpected layout");
  // The whole picture at once, so that interlaced pictures work too.
  rgb.resize(size_t{w} * h * 3);
  rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgb.data() + size_t{y} * w * 3;
  png_read_image(png, rows.data());
  // libpng's structures are released before SetSize is called, because SetSize can throw and
  // nothing would free them then.
  png_destroy_read_struct(&png, &info, nullptr);
  bmp.SetSize(static_cast<int32_t>(w), static_cast<int32_t>(h));
  for (png_uint_32 y = 0; y < h; ++y) {
    uint32_t* dst = bmp.ScanLine(static_cast<int32_t>(y));
    const uint8_t* s = rows[y];
    for (png_uint_32 x = 0; x < w; ++x, s += 3)
      dst[x] = (uint32_t{s[0]} << 16) | (uint32_t{s[1]} << 8) | s[2];
  }
}

#else  // _WIN32: no picture library on this host; PNG is written with stored deflate blocks.

// The CRC-32 that PNG uses, bit by bit. 0u - (crc & 1u) is all ones when the low bit is set and 0
// otherwise, so the polynomial is applied without a branch. Passing an earlier result as crc
// continues that checksum over more bytes.
uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBE32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// The length counts the data alone, while the CRC covers type and data, which is why start is
// taken after the length has been written. type must have at least four characters; an empty chunk
// such as IEND has length 0 and still gets a CRC.
void Chunk(Bytes& out, const char* type, const Bytes& data) {
  PutBE32(out, static_cast<uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBE32(out, Crc32(out.data() + start, out.size() - start));
}

Bytes EncodePNG(const TBitmap& bmp) {
  const uint32_t w = bmp.Width(), h = bmp.Height();
  if (w == 0 || h == 0)
    throw EInvalidGraphic("An empty bitmap (0 pixels wide or high) cannot be saved as PNG");
  Bytes raw;
  raw.reserve((size_t{w} * 3 + 1) * h);
  for (uint32_t y = 0; y < h; ++y) {
    // Filter type 0 opens each row: the samples that follow are stored as they are.
    raw.push_back(0);
    const uint32_t* src = bmp.ScanLine(static_cast<int32_t>(y));
    for (uint32_t x = 0; x < w; ++x) {
      raw.push_back(static_cast<uint8_t>(src[x] >> 16));
      raw.push_back(static_cast<uint8_t>(src[x] >> 8));
      raw.push_back(static_cast<uint8_t>(src[x]));
    }
  }
  Bytes z{0x78, 0x01};
  // The Adler-32 checksum of the raw bytes, which closes the zlib stream: the bytes 1 and 2 take
  // (a, b2) from (1, 0) to (2, 2) and then (4, 6), written as 0x00060004.
  uint32_t a = 1, b2 = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b2 = (b2 + a) % 65521;
  }
  size_t pos = 0;
  do {
    // A stored block has a 16-bit length, so it holds at most 65535 bytes: 100000 raw bytes give a
    // block of 65535 with flag 0 and a last one of 34465 with flag 1. The length is followed by
    // its complement.
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    Put16(z, static_cast<uint32_t>(n));
    Put16(z, static_cast<uint32_t>(~n & 0xFFFF));
    z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
    pos += n;
  } while (pos < raw.size());
  PutBE32(z, (b2 << 16) | a);
  Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  PutBE32(ihdr, w);
  PutBE32(ihdr, h);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

void DecodePNG(const Bytes&, TBitmap&, const std::string& what) {
  throw EInvalidGraphic(what + ": PNG pictures cannot be read on this host");
}

#endif

bool EndsWithPng(const std::string& name) {
  // The length test comes first because size() - 4 would wrap for a shorter name.
  return name.size() >= 4 && SameTextAscii(std::string_view(name).substr(name.size() - 4), ".png");
}

}  // namespace

// ------------------------------------------------------------------------------------ TBitmap

TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvas>(this)) {}

TBitmap::TBitmap(int32_t AWidth, int32_t AHeight) : TBitmap() { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() = default;

// Keeps the pixels that both sizes share, counted from the top left, and makes new ones white:
// going from 4 x 2 to 3 x 5 keeps 3 columns of 2 rows and adds 3 white rows. The new buffer is
// complete before a member changes, so a size that is refused or does not fit in memory leaves the
// bitmap as it was.
void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth < 0 || AHeight < 0)
    throw EInvalidGraphic("Invalid bitmap size " + std::to_string(AWidth) + " x " +
                          std::to_string(AHeight));
  if (AWidth == FWidth && AHeight == FHeight) return;
  if (int64_t{AWidth} * AHeight > kMaxBitmapPixels)
    throw EOutOfMemory("A bitmap of " + std::to_string(AWidth) + " x " + std::to_string(AHeight) +
                       " pixels is too large");
  std::vector<uint32_t> pixels;
  try {
    pixels.assign(static_cast<size_t>(AWidth) * AHeight, PixelOf(clWhite));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory("Out of memory for a bitmap of " + std::to_string(AWidth) + " x " +
                       std::to_string(AHeight) + " pixels");
  }
  const int32_t keep_w = std::min(AWidth, FWidth);
  // With no column to keep, the row loop is skipped, however large the height.
  const int32_t keep_h = keep_w == 0 ? 0 : std::min(AHeight, FHeight);
  for (int32_t y = 0; y < keep_h; ++y)
    std::copy_n(ScanLine(y), keep_w, pixels.data() + static_cast<size_t>(y) * AWidth);
  // Swapped only now, since ScanLine in the loop above still has to read the old pixels.
  FPixels.swap(pixels);
  FWidth = AWidth;
  FHeight = AHeight;
}

bool TBitmap::SamePixels(const TBitmap& Other) const {
  return FWidth == Other.FWidth && FHeight == Other.FHeight && FPixels == Other.FPixels;
}

// Copies pixels and size but not FCanvas, which was made for this object. A source that is not a
// TBitmap, null included, is left to the base class.
void TBitmap::Assign(const TPersistent* Source) {
  if (auto* b = dynamic_cast<const TBitmap*>(Source)) {
    if (b == this) return;
    FPixels = b->FPixels;
    FWidth = b->FWidth;
    FHeight = b->FHeight;
    return;
  }
  TPersistent::Assign(Source);
}

void TBitmap::SaveToStream(TStream& Stream, TImageFileFormat Format) const {
  WriteAll(Stream, Format == iffPNG ? EncodePNG(*this) : EncodeBMP(*this));
}

void TBitmap::SaveToFile(const std::string& FileName) const {
  // Encoded first, so that a picture that cannot be written leaves no file behind.
  Bytes b = EndsWithPng(FileName) ? EncodePNG(*this) : EncodeBMP(*this);
  TFileStream out(FileName, fmCreate);
  WriteAll(out, b);
  out.FlushBuffer();
}

// Goes by the content, so a PNG under a .bmp name loads as well. Decoding works on tmp, so this
// bitmap keeps its old picture when a decoder throws. Only pixels and size are taken over, as the
// canvas of tmp belongs to tmp.
void TBitmap::LoadFromBytes(const std::vector<uint8_t>& b, const std::string& what) {
  static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  TBitmap tmp;
  if (b.size() >= 8 && std::equal(kPng, kPng + 8, b.begin()))
    DecodePNG(b, tmp, what);
  else if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
    DecodeBMP(b, tmp, what);
  else
    NotAPicture(what);
  FPixels.swap(tmp.FPixels);
  FWidth = tmp.FWidth;
  FHeight = tmp.FHeight;
}

void TBitmap::LoadFromFile(const std::string& FileName) {
  TFileStream in(FileName, fmOpenRead | fmShareDenyWrite);
  Bytes b;
  uint8_t buf[65536];
  int32_t n;
  while ((n = in.Read(buf, sizeof buf)) > 0) b.insert(b.end(), buf, buf + n);
  // A failed read is raised here, so that a partly read file does not reach a decoder.
  if (n < 0) throw EReadError("Stream read error" + in.FailureDetail());
  LoadFromBytes(b, "File \"" + FileName + "\"");
}

// Reads from the current position until no more bytes come, so data that follows the picture in
// the stream is consumed with it.
void TBitmap::LoadFromStream(TStream& Stream) {
  Bytes b;
  uint8_t buf[65536];
  int32_t n;
  while ((n = Stream.Read(buf, sizeof buf)) > 0) b.insert(b.end(), buf, buf + n);
  LoadFromBytes(b, "The stream");
}

const TClassInfo& TBitmap::StaticClassInfo() {
  static const TClassInfo info =
      TClassInfo::Build<TBitmap>("TBitmap", &TPersistent::StaticClassInfo(), [](auto&) {});
  return info;
}
const TClassInfo* TBitmap::ClassInfo() const { return &StaticClassInfo(); }

}  // namespace vek::platform
