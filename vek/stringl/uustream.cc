/*
 * Turns a byte stream into UU lines and back while keeping little of it between calls. The encoder
 * cuts its input into 45-byte groups and carries the remainder in pending_ until the next Feed or
 * Finish. The decoder's Feed and Finish pass complete lines to Line, which sends the bytes
 * straight to the output, or to held_ while a "begin" line may still come. Finish must come last,
 * as it writes what is still waiting.
 */
#include "vek/stringl/uustream.h"

#include <algorithm>

#include "vek/stringl/uucode.h"

namespace Stringl {
namespace {

constexpr size_t kLineBytes = 45;

}  // namespace

int32_t UULineLength(char c) {
  int32_t n = static_cast<unsigned char>(c) == '`' ? 0 : static_cast<unsigned char>(c) - 32;
  if (n < 0) return -1;
  // Adding 5 rounds the division up: 'M' is 77, so n = 45 and the result is 1 + 365 / 6 = 61.
  return 1 + (8 * n + 5) / 6;
}

TUUStreamEncoder::TUUStreamEncoder(const std::string& mode, const std::string& name)
    : framed_(true), begin_("begin " + mode + " " + name + "\n") {}

void TUUStreamEncoder::Feed(std::string_view data, std::string& out) {
  if (framed_ && !started_) out += begin_;
  started_ = true;
  // Fills the waiting line first: with 40 bytes waiting and 10 given, 5 complete it and the other
  // 5 end up in pending_ below.
  if (!pending_.empty()) {
    const size_t take = std::min(kLineBytes - pending_.size(), data.size());
    pending_.append(data.substr(0, take));
    data.remove_prefix(take);
    if (pending_.size() < kLineBytes) return;
    out += UUEncodeStr(pending_);
    out += '\n';
    pending_.clear();
  }
  out.reserve(out.size() + data.size() / 3 * 4 + data.size() / kLineBytes * 2 + 64);
  for (; data.size() >= kLineBytes; data.remove_prefix(kLineBytes)) {
    out += UUEncodeStr(data.substr(0, kLineBytes));
    out += '\n';
  }
  pending_.assign(data);
}

void TUUStreamEncoder::Finish(std::string& out) {
  // A framed stream without any data still gets its "begin" line.
  if (framed_ && !started_) out += begin_;
  started_ = true;
  if (!pending_.empty()) {
    out += UUEncodeStr(pending_);
    out += '\n';
    pending_.clear();
  }
  if (framed_) out += "`\nend\n";
}

bool TUUStreamDecoder::Line(std::string_view line, std::string& out) {
  ++line_;
  if (ended_) return true;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty()) return true;
  if (!framed_ && !plain_ && line.substr(0, 6) == "begin ") {
    framed_ = true;  // what came before was no part of the text
    held_.clear();
    held_error_ = 0;
    return true;
  }
  // This must come before the length test: 'e' asks for 93 characters, so "end" would count as a
  // bad line.
  if (framed_ && line == "end") {
    ended_ = true;
    return true;
  }
  const bool open = !framed_ && !plain_;  // a "begin" line may still come
  // After a bad line only a "begin" line can help, so nothing more is decoded or held.
  if (open && held_error_ != 0) return true;
  const int32_t need = UULineLength(line[0]);
  if (need < 0 || line.size() < static_cast<size_t>(need)) {
    (open ? held_error_ : error_line_) = line_;
    return open;
  }
  if (!open) {
    out += UUDecodeStr(line.substr(0, static_cast<size_t>(need)));
    return true;
  }
  held_ += UUDecodeStr(line.substr(0, static_cast<size_t>(need)));
  if (held_.size() > kUUHoldBytes) {  // too much for a preamble: plain UU lines
    plain_ = true;
    out += held_;
    held_.clear();
  }
  return true;
}

void TUUStreamDecoder::KeepPartial(std::string_view piece) {
  // The most a length character asks for, with room for a CR and for "end" and "begin ".
  constexpr size_t kKeep = 320;
  // The largest length character, 255, stands for 223 bytes and asks for 299 characters, which
  // fits.
  const size_t room = kKeep - std::min(kKeep, partial_.size());
  if (piece.size() > room) overlong_ = true;
  partial_.append(piece.substr(0, room));
}

bool TUUStreamDecoder::Feed(std::string_view text, std::string& out) {
  if (error_line_ != 0) return false;
  for (;;) {
    size_t lf = text.find('\n');
    if (lf == std::string_view::npos) break;
    bool ok;
    if (!partial_.empty() || overlong_) {
      KeepPartial(text.substr(0, lf));
      // A line longer than was kept is no "end" line: a byte after it says so.
      if (overlong_) partial_ += '\x01';
      ok = Line(partial_, out);
      partial_.clear();
      overlong_ = false;
    } else {
      ok = Line(text.substr(0, lf), out);
    }
    if (!ok) return false;
    text.remove_prefix(lf + 1);
  }
  KeepPartial(text);
  return true;
}

bool TUUStreamDecoder::Finish(std::string& out) {
  finished_ = true;
  if (error_line_ != 0) return false;
  // The unfinished line goes first, as it may add to held_ or be the "begin" line that clears it.
  if (!partial_.empty() || overlong_) {
    if (overlong_) partial_ += '\x01';
    const bool ok = Line(partial_, out);
    partial_.clear();
    overlong_ = false;
    if (!ok) return false;
  }
  if (!framed_ && !plain_) {  // no "begin" line came: the lines were the text
    out += held_;
    held_.clear();
    if (held_error_ != 0) {
      error_line_ = held_error_;
      return false;
    }
  }
  return !(framed_ && !ended_);
}

}  // namespace Stringl
