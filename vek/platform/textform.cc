/*
 * Turns a component tree into indented text, and creates or fills one from such text. Writing
 * recurses over components and their stored properties, appending to a single string. Reading is a
 * recursive descent: Lexer keeps one token of lookahead, while Reader takes tokens, creates
 * components and sets properties as it meets them. Components stay flagged as loading until the
 * whole text is accepted, and then get their Loaded call. Malformed text raises EReadError with a
 * line number. Both halves share conventions for quoting, numbers and enumerations, so a change in
 * one needs its counterpart in the other.
 */
#include "vek/platform/textform.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "vek/platform/numconv.h"
#include "vek/platform/properties.h"
#include "vek/platform/registry.h"
#include "vek/platform/strutil.h"

namespace vek::platform {
namespace {

constexpr const char* kEol = "\r\n";
// Counted before quoting, so a written line can be longer, for instance where bytes become #
// codes.
constexpr size_t kChunk = 64;    // bytes of a string per written line
// The root has depth 0 and depth 64 still passes, so 65 levels are accepted. This bounds the
// recursion of ReadObject.
constexpr int kMaxNesting = 64;  // objects within objects the reader accepts

// ---------------------------------------------------------------------------------------------
// Writing

std::string FloatText(Extended v) {
  // SetValue matches these spellings in exactly this case, so both places must change together.
  if (IsNaN(v)) return "NAN";
  if (IsInf(v)) return v > 0 ? "INF" : "-INF";
  std::string s = ShortestText(v);
  // Keep a float recognisable as one when it is read back.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// Splits the raw bytes before quoting, so a doubled quote or a # code is never cut in two. A
// string of 150 bytes becomes pieces of 64, 64 and 22, which ReadStringValue joins again.
void WriteString(std::string& out, const std::string& s, const std::string& indent) {
  if (s.size() <= kChunk) {
    out += QuoteFormString(s);
    return;
  }
  for (size_t at = 0; at < s.size(); at += kChunk) {
    if (at > 0) out.append(" +").append(kEol).append(indent).append("  ");
    out += QuoteFormString(s.substr(at, kChunk));
  }
}

// Nested objects are flattened into dotted names: the prefix grows by one part per level, as in
// "Font.Size = 8", while the indent stays that of the component.
void WriteProperties(std::string& out, TPersistent& obj, const std::string& prefix,
                     const std::string& indent) {
  for (const TPropInfo* p : obj.ClassInfo()->AllProps()) {
    // The component's name already stands in its "object" line. Inside a nested object the prefix
    // is not empty, so a property called Name is written there.
    if (prefix.empty() && p->Name == "Name" && obj.InheritsFrom("TComponent")) continue;
    if (!p->Stored(obj)) continue;
    // Handled before a line is begun, because the object has no value text of its own. A null
    // object writes nothing.
    if (p->Kind == TPropKind::Object) {
      if (TPersistent* nested = p->GetObject(obj))
        WriteProperties(out, *nested, prefix + p->Name + ".", indent);
      continue;
    }
    out.append(indent).append(prefix).append(p->Name).append(" = ");
    switch (p->Kind) {
      case TPropKind::Integer:
        out += std::to_string(p->GetOrd(obj));
        break;
      case TPropKind::Boolean:
        out += p->GetOrd(obj) != 0 ? "True" : "False";
        break;
      case TPropKind::Enumeration: {
        int64_t v = p->GetOrd(obj);
        // An ordinal without an identifier is written as a number, which SetValue accepts between
        // EnumMin and EnumMax.
        if (v >= 0 && v < static_cast<int64_t>(p->EnumNames.size()))
          out += p->EnumNames[static_cast<size_t>(v)];
        else
          out += std::to_string(v);
        break;
      }
      case TPropKind::Char:
        out += QuoteFormString(std::string(1, static_cast<char>(p->GetOrd(obj))));
        break;
      case TPropKind::String:
        WriteString(out, p->GetStr(obj), indent);
        break;
      case TPropKind::Float:
        out += FloatText(p->GetFloat(obj));
        break;
      case TPropKind::Object:
      case TPropKind::Event:
        break;
    }
    out += kEol;
  }
}

// An unnamed component is written without a colon, which is how ReadObject tells the two header
// forms apart. Child components follow the properties in index order, so reading creates them in
// that order.
void WriteComponent(std::string& out, const TComponent& c, const std::string& indent) {
  out.append(indent).append("object ");
  if (!c.GetName().empty()) out.append(c.GetName()).append(": ");
  out.append(c.ClassName()).append(kEol);
  // The writer only reads properties; the getters are const, the nested-object accessor is not.
  TComponent& mc = const_cast<TComponent&>(c);
  WriteProperties(out, mc, "", indent + "  ");
  for (int i = 0; i < c.ComponentCount(); ++i) WriteComponent(out, *c.Components(i), indent + "  ");
  out.append(indent).append("end").append(kEol);
}

// ---------------------------------------------------------------------------------------------
// Reading

enum class Tok { End, Ident, Integer, Float, String, Symbol };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier, number text, decoded string, or the symbol
  int line = 1;
};

// The constructor and Take both scan ahead. A malformed token is therefore reported when the one
// before it is taken, or, if it is the first, while the Reader is being constructed.
class Lexer {
 public:
  explicit Lexer(const std::string& s) : s_(s) { Advance(); }
  const Token& Peek() const { return tok_; }
  // Copied out first because Advance overwrites tok_. For the same reason, a reference obtained
  // from Peek shows the next token after this call.
  Token Take() {
    Token t = tok_;
    Advance();
    return t;
  }
  // Reports the line of the lookahead token. Callers that have already taken the faulty token pass
  // its line to the static form.
  [[noreturn]] void Fail(const std::string& what) const { Fail(tok_.line, what); }
  [[noreturn]] static void Fail(int line, const std::string& what) {
    throw EReadError("line " + std::to_string(line) + ": " + what);
  }

 private:
  static bool IdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  void SkipSpace() {
    while (i_ < s_.size()) {
      char c = s_[i_];
      // LF alone advances the count, so a CR LF pair counts as one line.
      if (c == '\n') {
        ++line_;
        ++i_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++i_;
      } else {
        break;
      }
    }
  }

  void Advance() {
    SkipSpace();
    // A fresh token has kind End, which is what remains when the text is used up, however often
    // Advance is called.
    tok_ = Token{};
    tok_.line = line_;
    if (i_ >= s_.size()) return;
    char c = s_[i_];
    if (IdentStart(c)) {
      size_t b = i_;
      while (i_ < s_.size() && (IdentStart(s_[i_]) || Digit(s_[i_]) || s_[i_] == '.')) ++i_;
      // Dots belong to the identifier, so "Font.Size" arrives as one token that ReadProperty takes
      // apart.
      tok_.kind = Tok::Ident;
      tok_.text = s_.substr(b, i_ - b);
    } else if (Digit(c) || ((c == '-' || c == '+') && i_ + 1 < s_.size() && Digit(s_[i_ + 1]))) {
      // A sign belongs to a number when a digit follows directly. Otherwise it becomes a symbol,
      // as the "+" between string pieces and the "-" of -INF do.
      ReadNumber();
    } else if (c == '\'' || c == '#') {
      ReadStringToken();
    } else {
      ++i_;
      tok_.kind = Tok::Symbol;
      tok_.text = std::string(1, c);
    }
  }

  // Scans loosely and leaves validation to the conversion: 1.2.3 is a single Float token. A point
  // or an exponent makes a Float, so 1e3 is refused for an integer property.
  void ReadNumber() {
    size_t b = i_;
    if (s_[i_] == '-' || s_[i_] == '+') ++i_;
    bool is_float = false;
    while (i_ < s_.size()) {
      char c = s_[i_];
      if (Digit(c)) {
        ++i_;
      } else if (c == '.' || c == 'e' || c == 'E') {
        is_float = true;
        ++i_;
        if ((c == 'e' || c == 'E') && i_ < s_.size() && (s_[i_] == '-' || s_[i_] == '+')) ++i_;
      } else {
        break;
      }
    }
    tok_.kind = is_float ? Tok::Float : Tok::Integer;
    tok_.text = s_.substr(b, i_ - b);
  }

  // A run of quoted pieces and #nn codes with nothing between them.
  void ReadStringToken() {
    // For example 'It''s'#13#10'ok' is one token that decodes to 8 bytes.
    tok_.kind = Tok::String;
    while (i_ < s_.size() && (s_[i_] == '\'' || s_[i_] == '#')) {
      if (s_[i_] == '#') {
        ++i_;
        // At most six digits are taken, so v stays below 1000000 and cannot overflow before the
        // check against 255.
        size_t b = i_;
        uint32_t v = 0;
        while (i_ < s_.size() && Digit(s_[i_]) && i_ - b < 6) v = v * 10 + (s_[i_++] - '0');
        if (i_ == b || v > 255) Fail(line_, "invalid character code in string");
        tok_.text += static_cast<char>(v);
        continue;
      }
      ++i_;
      for (;;) {
        if (i_ >= s_.size() || s_[i_] == '\n' || s_[i_] == '\r') Fail(line_, "unterminated string");
        // Two quotes in a row inside a piece stand for one quote, and a lone one closes the piece.
        // So '''' is a single quote and '' is the empty string.
        if (s_[i_] == '\'') {
          if (i_ + 1 < s_.size() && s_[i_ + 1] == '\'') {
            tok_.text += '\'';
            i_ += 2;
            continue;
          }
          ++i_;
          break;
        }
        tok_.text += s_[i_++];
      }
    }
  }

  // Held by reference, so the text must outlive the Lexer.
  const std::string& s_;
  size_t i_ = 0;
  int line_ = 1;
  Token tok_;
};

class Reader {
 public:
  explicit Reader(const std::string& text) : lex_(text) {}

  // Reads "object [Name:] Class"; creates the instance (or checks `into`).
  std::unique_ptr<TComponent> ReadRoot(TComponent* owner, TComponent* into) {
    // Owns a newly created root during reading, so an error deletes it. It stays null when `into`
    // is given.
    std::unique_ptr<TComponent> created;
    TComponent* c = ReadObject(owner, into, 0, created);
    if (lex_.Peek().kind != Tok::End) lex_.Fail("text after the final 'end'");
    // Runs after the last token is accepted, so Loaded finds the properties of the whole tree set.
    // Parents come before their children.
    for (TComponent* x : loaded_) {
      x->SetLoading(false);
      x->Loaded();
    }
    (void)c;
    return created;
  }

 private:
  // `into` and `created` matter for the root alone; nested calls pass null and a holder that stays
  // empty. The three opening keywords are treated alike.
  TComponent* ReadObject(TComponent* owner, TComponent* into, int depth,
                         std::unique_ptr<TComponent>& created) {
    if (depth > kMaxNesting) lex_.Fail("objects nested too deeply");
    Token kw = lex_.Take();
    if (kw.kind != Tok::Ident ||
        !(SameTextAscii(kw.text, "object") || SameTextAscii(kw.text, "inherited") ||
          SameTextAscii(kw.text, "inline")))
      Lexer::Fail(kw.line, "'object' expected");
    Token first = ExpectIdent("class name");
    // The first identifier counts as the class until a colon shows that it was the name.
    std::string name, class_name = first.text;
    if (lex_.Peek().kind == Tok::Symbol && lex_.Peek().text == ":") {
      lex_.Take();
      name = first.text;
      class_name = ExpectIdent("class name").text;
    }
    TComponent* c = into;
    if (c != nullptr) {
      // The text may name an ancestor of the component's class, not just the class itself.
      if (!c->InheritsFrom(class_name))
        Lexer::Fail(first.line, "class " + class_name + " does not match " + c->ClassName());
    } else {
      const TClassInfo* info = FindClass(class_name);
      if (info == nullptr || !info->Create)
        Lexer::Fail(first.line, "class " + class_name + " not found");
      c = info->Create(owner);
      // Nested components are left to the owner given to Create. Putting one into the caller's
      // holder would delete it when that holder goes out of scope.
      if (depth == 0) created.reset(c);
    }
    // Set before the name and the properties, so their setters run with the flag on.
    c->SetLoading(true);
    loaded_.push_back(c);
    if (!name.empty()) {
      try {
        // The failure is raised again as EReadError so that it carries the line number.
        c->SetName(name);
      } catch (const Exception& e) {
        Lexer::Fail(first.line, e.what());
      }
    }
    for (;;) {
      const Token& t = lex_.Peek();
      if (t.kind == Tok::End) lex_.Fail("'end' expected");
      if (t.kind != Tok::Ident) lex_.Fail("property name expected");
      if (SameTextAscii(t.text, "end")) {
        lex_.Take();
        return c;
      }
      if (SameTextAscii(t.text, "object") || SameTextAscii(t.text, "inherited") ||
          SameTextAscii(t.text, "inline")) {
        std::unique_ptr<TComponent> unused;
        ReadObject(c, nullptr, depth + 1, unused);
        continue;
      }
      ReadProperty(*c);
    }
  }

  Token ExpectIdent(const char* what) {
    Token t = lex_.Take();
    // The lexer lets dots into identifiers, so a dotted name has to be refused here.
    if (t.kind != Tok::Ident || t.text.find('.') != std::string::npos)
      Lexer::Fail(t.line, std::string(what) + " expected");
    return t;
  }

  void ReadProperty(TComponent& c) {
    Token name = lex_.Take();
    Token eq = lex_.Take();
    if (eq.kind != Tok::Symbol || eq.text != "=") Lexer::Fail(eq.line, "'=' expected");
    std::string where = "Error reading " + (c.GetName().empty() ? c.ClassName() : c.GetName()) +
                        "." + name.text + ": ";
    // Walk the dotted name through nested objects.
    TPersistent* obj = &c;
    const TPropInfo* prop = nullptr;
    size_t from = 0;
    for (;;) {
      // For "Font.Size" the first pass finds the dot at 4, looks up "Font" and steps into its
      // object. The second starts at 5, finds no dot and stops with "Size" as the property to set.
      size_t dot = name.text.find('.', from);
      std::string part = name.text.substr(from, dot == std::string::npos ? dot : dot - from);
      prop = part.empty() ? nullptr : obj->ClassInfo()->FindProp(part);
      if (prop == nullptr) Lexer::Fail(name.line, where + "Property " + part + " does not exist");
      if (dot == std::string::npos) break;
      // The condition also moves obj to the nested object. A null one is an error, as nothing is
      // created for it.
      if (prop->Kind != TPropKind::Object || (obj = prop->GetObject(*obj)) == nullptr)
        Lexer::Fail(name.line, where + part + " holds no properties");
      from = dot + 1;
    }
    if (prop->Kind == TPropKind::Object)
      Lexer::Fail(name.line, where + "an object's properties are set one by one");
    if (prop->Kind == TPropKind::Event)
      Lexer::Fail(name.line, where + "an event handler cannot be read from text");
    SetValue(*obj, *prop, where);
  }

  // The caller must have checked that the next token is a string, since the first one is taken
  // unchecked.
  std::string ReadStringValue() {
    std::string s = lex_.Take().text;
    while (lex_.Peek().kind == Tok::Symbol && lex_.Peek().text == "+") {
      lex_.Take();
      Token more = lex_.Take();
      if (more.kind != Tok::String) Lexer::Fail(more.line, "string expected after '+'");
      s += more.text;
    }
    return s;
  }

  void SetValue(TPersistent& obj, const TPropInfo& p, const std::string& where) {
    // A copy, because error messages still need the token after the lexer has moved on.
    const Token v = lex_.Peek();
    switch (p.Kind) {
      case TPropKind::Integer: {
        int64_t n;
        if (v.kind != Tok::Integer || !ParseInt(v.text, n)) Bad(v, where, "integer value expected");
        lex_.Take();
        p.SetOrd(obj, n);
        return;
      }
      case TPropKind::Boolean:
        if (v.kind == Tok::Ident && SameTextAscii(v.text, "True"))
          p.SetOrd(obj, 1);
        else if (v.kind == Tok::Ident && SameTextAscii(v.text, "False"))
          p.SetOrd(obj, 0);
        else
          Bad(v, where, "True or False expected");
        lex_.Take();
        return;
      case TPropKind::Enumeration: {
        // A value without an identifier is written as its ordinal; any ordinal the
        // enumeration's storage holds reads back.
        if (v.kind == Tok::Integer) {
          int64_t n;
          if (!ParseInt(v.text, n) || n < p.EnumMin || n > p.EnumMax)
            Bad(v, where, "invalid property value " + v.text);
          lex_.Take();
          p.SetOrd(obj, n);
          return;
        }
        if (v.kind != Tok::Ident) Bad(v, where, "identifier expected");
        // The index of an identifier is its ordinal, the same mapping that the writer uses.
        for (size_t i = 0; i < p.EnumNames.size(); ++i) {
          if (SameTextAscii(p.EnumNames[i], v.text)) {
            lex_.Take();
            p.SetOrd(obj, static_cast<int64_t>(i));
            return;
          }
        }
        Bad(v, where, "invalid property value " + v.text);
      }
      case TPropKind::Char: {
        if (v.kind != Tok::String) Bad(v, where, "character expected");
        std::string s = ReadStringValue();
        // Counted after decoding and joining, so #13 is one character.
        if (s.size() != 1) Lexer::Fail(v.line, where + "one character expected");
        // Converted through unsigned char, so that byte 200 is set as 200 and not as -56.
        p.SetOrd(obj, static_cast<unsigned char>(s[0]));
        return;
      }
      case TPropKind::String:
        if (v.kind != Tok::String) Bad(v, where, "string expected");
        p.SetStr(obj, ReadStringValue());
        return;
      case TPropKind::Float: {
        Extended f;
        if (v.kind == Tok::Ident && (v.text == "NAN" || v.text == "INF")) {
          f = v.text == "NAN" ? std::numeric_limits<Extended>::quiet_NaN()
                              : std::numeric_limits<Extended>::infinity();
        } else if (v.kind == Tok::Symbol && v.text == "-") {
          // -INF arrives as two tokens. This takes the sign, and the Take after the branches
          // consumes the INF.
          lex_.Take();
          if (lex_.Peek().kind != Tok::Ident || lex_.Peek().text != "INF")
            Bad(v, where, "number expected");
          f = -std::numeric_limits<Extended>::infinity();
        } else if (v.kind != Tok::Integer && v.kind != Tok::Float) {
          Bad(v, where, "number expected");
        } else {
          bool out_of_range;
          // An infinite result is refused, so infinity can be set just by the word INF. Integer
          // tokens are welcome here: 3 reads as 3.0.
          if (!DecimalToExtended(v.text, f, out_of_range) || IsInf(f))
            Bad(v, where, "invalid number " + v.text);
        }
        lex_.Take();
        p.SetFloat(obj, f);
        return;
      }
      // ReadProperty has already refused both kinds.
      case TPropKind::Object:
      case TPropKind::Event:
        return;
    }
  }

  [[noreturn]] static void Bad(const Token& v, const std::string& where, const std::string& why) {
    Lexer::Fail(v.line, where + why);
  }

  // from_chars accepts a minus but no plus, so a plus is removed first. Trailing characters and
  // values beyond 64 bits give false.
  static bool ParseInt(std::string_view t, int64_t& n) {
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
  }

  Lexer lex_;
  // Not owned. ReadObject appends a component before reading its contents, which puts parents
  // first.
  std::vector<TComponent*> loaded_;
};

}  // namespace

// Bytes 32 to 126 go inside quotes and the others become decimal # codes, so the result is plain
// ASCII. It's followed by CR LF gives 'It''s'#13#10. A digit after a code opens a new quote first,
// as in #10'5', so it cannot run into the code.
std::string QuoteFormString(const std::string& s) {
  // Without this the loop would produce no text at all, and the reader needs a string token.
  if (s.empty()) return "''";
  std::string out;
  bool quoted = false;
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 32 && c <= 126) {
      if (!quoted) out += '\'';
      quoted = true;
      if (c == '\'') out += '\'';
      out += ch;
    } else {
      if (quoted) out += '\'';
      quoted = false;
      out += '#';
      out += std::to_string(c);
    }
  }
  if (quoted) out += '\'';
  return out;
}

std::string ComponentToText(const TComponent& c) {
  std::string out;
  WriteComponent(out, c, "");
  return out;
}

std::unique_ptr<TComponent> TextToComponent(const std::string& text, TComponent* owner) {
  Reader r(text);
  return r.ReadRoot(owner, nullptr);
}

void ReadComponentText(const std::string& text, TComponent& into) {
  // With `into` given, the owner goes unused and the returned pointer is null. Properties are set
  // as they are read, so an error partway leaves the earlier ones changed.
  Reader r(text);
  r.ReadRoot(into.GetOwner(), &into);
}

}  // namespace vek::platform
