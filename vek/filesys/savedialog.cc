/*
 * Runs the choose, check and confirm cycle of saving a file, and reads typed values out of the
 * Parameters string. Execute repeats until a name is accepted, the user cancels or Fail throws;
 * FileName carries the choice from one turn to the next and out to the caller. The number readers
 * first go through CheckedParam, which refuses an absent value, and then scan the text by hand,
 * stopping at the first character that cannot continue the number.
 */
#include "vek/filesys/savedialog.h"

#include "vek/filesys/errors.h"
#include "vek/platform/dialogs.h"
#include "vek/platform/files.h"
#include "vek/platform/numconv.h"
#include "vek/platform/properties.h"
#include "vek/streams/tags.h"
#include "vek/univconst/constants.h"

namespace Filesys {

namespace p = vek::platform;

TUnivSaveDialog::TUnivSaveDialog(TComponent* AOwner) : TComponent(AOwner) {}

// The record is built on the first call and then shared, so its address identifies the class;
// properties are listed in the order of the calls below.
const p::TClassInfo& TUnivSaveDialog::StaticClassInfo() {
  static const p::TClassInfo info = p::TClassInfo::Build<TUnivSaveDialog>(
      "TUnivSaveDialog", &TComponent::StaticClassInfo(), [](p::TPropertyList<TUnivSaveDialog>& l) {
        l.String("Parameters", &TUnivSaveDialog::GetParameters, &TUnivSaveDialog::SetParameters)
            .AlwaysStored();
        l.Event("OnFileSelect", &TUnivSaveDialog::OnFileSelect);
        l.Event("OnFileCheck", &TUnivSaveDialog::OnFileCheck);
        l.Event("OnOverwrite", &TUnivSaveDialog::OnOverwrite);
        l.Boolean("UseStandardDialog", &TUnivSaveDialog::GetUseStandardDialog,
                  &TUnivSaveDialog::SetUseStandardDialog);
      });
  return info;
}

const p::TClassInfo* TUnivSaveDialog::ClassInfo() const { return &StaticClassInfo(); }

void TUnivSaveDialog::Fail(const std::string& tail) const {
  throw EVEKFileSysError("Component \"" + GetName() + "\"" + tail);
}

bool TUnivSaveDialog::Execute() {
  for (;;) {
    // Cancel is preset, so a handler that leaves action alone ends the run with false.
    TModalResult action = mrCancel;
    if (FUseStandardDialog) {
      p::TSaveDialog dlg;
      dlg.Filter = ExtractParamAsString("filter");
      dlg.Title = ExtractParamAsString("caption");
      dlg.InitialDir = ExtractParamAsString("initialdir");
      dlg.FileName = FileName;
      bool confirmed = dlg.Execute();
      // A plain cancel has error code 0 and must not raise, hence the separate query after a false
      // result.
      uint32_t error = confirmed ? 0 : p::CommDlgExtendedError();
      FileName = dlg.FileName;
      if (confirmed) action = mrOk;
      if (error != 0)
        Fail(": Error in standard dialog (errnum = $" + p::IntToHex(error & 0xFFFF, 4) + ").");
    } else if (OnFileSelect) {
      OnFileSelect(this, FParameters, action, FileName);
    } else {
      Fail(": File select dialog is not assigned");
    }
    if (action != mrOk) return false;

    bool exists = false;
    if (FUseStandardDialog) {
      exists = p::FileExists(FileName);
    } else if (OnFileCheck) {
      OnFileCheck(this, FileName, exists);
    }
    // Without an OnFileCheck handler exists is still false here, so the name is accepted unasked.
    if (!exists) return true;
    if (!OnOverwrite) Fail(": Overwrite dialog is not assigned");
    TModalResult reply = mrNo;
    OnOverwrite(this, FileName, reply);
    switch (reply) {
      case mrYes:
        return true;
      case mrNo:
        // This goes on with the outer for loop and shows the choice again; a handler that leaves
        // reply alone ends up here too.
        continue;
      case mrCancel:
        return false;
      default:
        Fail(": Invalid reply argument from overwrite dialog");
    }
  }
}

std::string TUnivSaveDialog::ExtractParamAsString(const std::string& ParamName) const {
  return Streams::ScanForXMLAttrib(FParameters, ParamName);
}

std::string TUnivSaveDialog::CheckedParam(const std::string& ParamName) const {
  std::string v = ExtractParamAsString(ParamName);
  if (v.empty()) Fail(": " + ParamName + " is not specified in property Parameters");
  return v;
}

int32_t TUnivSaveDialog::ExtractParamAsInt(const std::string& ParamName) const {
  std::string v = CheckedParam(ParamName);
  size_t i = 0;
  while (i < v.size() && v[i] == ' ') ++i;
  bool negative = false;
  if (i < v.size() && (v[i] == '-' || v[i] == '+')) negative = v[i++] == '-';
  uint32_t value = 0;  // wraps round past 32 bits, as the accumulation has no check
  for (; i < v.size() && v[i] >= '0' && v[i] <= '9'; ++i) value = value * 10 + (v[i] - '0');
  // Negating as unsigned keeps 2147483648 defined: it wraps to itself and casts to the lowest
  // int32_t.
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

namespace {

// The number reader's states; 0 ends the number, -1 fails it.
enum : int8_t { kEnd = 0, kFail = -1 };
// Columns: separator, space, sign, digit, exponent mark, other (the end of the text too).
constexpr int8_t kNext[9][6] = {
    {},
    {4, 1, 2, 3, kFail, kFail},              // 1 start
    {4, kFail, kFail, 3, kFail, kFail},      // 2 after sign
    {4, kEnd, kEnd, 3, 6, kEnd},             // 3 integer digits
    {kFail, kEnd, kEnd, 5, 6, kEnd},         // 4 after separator
    {kFail, kEnd, kEnd, 5, 6, kEnd},         // 5 fraction digits
    {kFail, kFail, 7, 8, kFail, kFail},      // 6 after exponent mark
    {kFail, kFail, kFail, 8, kFail, kFail},  // 7 after exponent sign
    {kEnd, kEnd, kEnd, 8, kEnd, kEnd},       // 8 exponent digits
};

// The comma shares the point's column. So 1,5 runs through states 1, 3, 4 and 5 and ends, while
// 1.2.3 fails at its second separator in state 5.
int Column(char c) {
  if (c == '.' || c == ',') return 0;
  if (c == ' ') return 1;
  if (c == '+' || c == '-') return 2;
  if (c >= '0' && c <= '9') return 3;
  if (c == 'E' || c == 'e') return 4;
  return 5;
}

}  // namespace

double TUnivSaveDialog::ExtractParamAsDouble(const std::string& ParamName) const {
  std::string v = CheckedParam(ParamName);
  std::string text;
  int state = 1;
  int32_t exponent = 0;
  for (size_t i = 0;; ++i) {
    // Column 5 ends or fails the number in each state, so v[i] below is never read past the end.
    int col = i < v.size() ? Column(v[i]) : 5;
    int next = kNext[state][col];
    if (next == kFail) return 0.0;
    if (next == kEnd) break;
    char c = v[i];
    bool append = true;
    if (next == 8) {
      // Digits stop being copied once the exponent passes 4200: 1e5000 becomes 1e500, still far
      // above the limit, and exponent cannot overflow.
      if (exponent <= 4200) exponent = exponent * 10 + (c - '0');
      append = exponent <= 4200;
    }
    if (append) text += c == ',' ? '.' : c;
    state = next;
  }
  if (!text.empty() && text.back() == '.') text += '0';
  p::Extended value = 0;
  const p::Extended limit = Univconst::uc_MaxDouble;
  if (!p::TryStrToFloat(text, value)) {
    // The text is a well-formed number, so the conversion failed on its size: a huge
    // magnitude takes the limit, a tiny one is 0.
    size_t e = text.find_first_of("Ee");
    bool tiny = e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-';
    // Only a minus before the exponent mark is the number's sign; with no minus find gives npos,
    // which is never below e.
    bool negative = text.find('-') < e;
    value = tiny ? 0 : (negative ? -limit : limit);
  }
  // Extended may hold more than a double, so 1e999 can convert and must be cut before the
  // narrowing.
  if (value > limit) value = limit;
  if (value < -limit) value = -limit;
  return static_cast<double>(value);
}

}  // namespace Filesys
