// TUnivSaveDialog: asks for the name of a file to save to, through the platform's standard
// save dialog or through a dialog of the program's own (OnFileSelect), then checks whether the
// file exists and, if so, asks through OnOverwrite whether it may be overwritten, offering the
// choice again on "No".
//
// Parameters holds attribute pairs (name=value, a value in double quotes may hold spaces);
// the standard dialog takes its filter from "filter", its title from "caption" and its
// starting directory from "initialdir". Errors raise EVEKFileSysError with a message that
// begins with: Component "Name"
#ifndef VEK_FILESYS_SAVEDIALOG_H_
#define VEK_FILESYS_SAVEDIALOG_H_

#include <cstdint>
#include <functional>
#include <string>

#include "vek/platform/object.h"

namespace Filesys {

using vek::platform::TComponent;
using vek::platform::TObject;

// A dialog result: 1 OK, 2 Cancel, 6 Yes, 7 No.
using TModalResult = int32_t;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;

using TOnFileSelectEvent =
    std::function<void(TObject* Sender, const std::string& Parameters, TModalResult& UserAction,
                       std::string& SelectedFileName)>;
using TOnFileCheckEvent =
    std::function<void(TObject* Sender, const std::string& FileName, bool& FileDoesExist)>;
using TOnOverwriteEvent =
    std::function<void(TObject* Sender, const std::string& FileName, TModalResult& OverwriteReply)>;

class TUnivSaveDialog : public TComponent {
 public:
  explicit TUnivSaveDialog(TComponent* AOwner);

  // True when a file name was chosen and may be written (it is then in FileName).
  bool Execute();

  // The value of the named parameter, or "" (names without regard to case).
  std::string ExtractParamAsString(const std::string& ParamName) const;
  // The leading decimal integer of the parameter (spaces, a sign, digits; 0 without digits;
  // more digits than 32 bits hold wrap round). A missing or empty parameter raises.
  int32_t ExtractParamAsInt(const std::string& ParamName) const;
  // The leading number of the parameter (point or comma as separator, an exponent allowed),
  // 0 for text that is not a number, limited to +-1.7E308. A missing or empty parameter raises.
  double ExtractParamAsDouble(const std::string& ParamName) const;

  const std::string& GetParameters() const { return FParameters; }
  void SetParameters(const std::string& Value) { FParameters = Value; }
  bool GetUseStandardDialog() const { return FUseStandardDialog; }
  void SetUseStandardDialog(bool Value) { FUseStandardDialog = Value; }

  std::string FileName;
  TOnFileSelectEvent OnFileSelect;
  TOnFileCheckEvent OnFileCheck;
  TOnOverwriteEvent OnOverwrite;

  const vek::platform::TClassInfo* ClassInfo() const override;
  static const vek::platform::TClassInfo& StaticClassInfo();

 private:
  [[noreturn]] void Fail(const std::string& tail) const;
  std::string CheckedParam(const std::string& ParamName) const;

  std::string FParameters;
  bool FUseStandardDialog = true;
};

}  // namespace Filesys

#endif  // VEK_FILESYS_SAVEDIALOG_H_
