#include "vek/filesys/savedialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "vek/filesys/errors.h"
#include "vek/filesys/register.h"
#include "vek/platform/dialogs.h"
#include "vek/platform/registry.h"
#include "vek/platform/textform.h"
#include "vek/testing/env.h"
#include "vek/testing/tempdir.h"

// The GTK dialog's font configuration keeps its caches until the process ends, and GLib's
// start-up tables, made when the dialog loads GTK, live as long as the process too; the leak
// checker of sanitizer builds is told so.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libglib-2.0.so\n";
}

namespace {

using namespace Filesys;
using vek::testing::TempDir;

std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EVEKFileSysError& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(TUnivSaveDialog, NewComponentAndRegistration) {
  TUnivSaveDialog d(nullptr);
  EXPECT_TRUE(d.GetUseStandardDialog());
  EXPECT_EQ(d.GetParameters(), "");
  EXPECT_EQ(d.FileName, "");
  Register();
  auto classes = vek::platform::ClassesOnPage("VEK-Base");
  EXPECT_NE(std::find(classes.begin(), classes.end(), &TUnivSaveDialog::StaticClassInfo()),
            classes.end());
  // The published list, the inherited properties first; the events are listed but, assigned
  // or not, never stored.
  using vek::platform::TPropKind;
  std::vector<std::pair<std::string, TPropKind>> published;
  for (const auto* p : TUnivSaveDialog::StaticClassInfo().AllProps())
    published.emplace_back(p->Name, p->Kind);
  EXPECT_EQ(published, (std::vector<std::pair<std::string, TPropKind>>{
                           {"Name", TPropKind::String},
                           {"Tag", TPropKind::Integer},
                           {"Parameters", TPropKind::String},
                           {"OnFileSelect", TPropKind::Event},
                           {"OnFileCheck", TPropKind::Event},
                           {"OnOverwrite", TPropKind::Event},
                           {"UseStandardDialog", TPropKind::Boolean},
                       }));
  const auto* on_overwrite = TUnivSaveDialog::StaticClassInfo().FindProp("OnOverwrite");
  ASSERT_NE(on_overwrite, nullptr);
  EXPECT_FALSE(on_overwrite->IsAssigned(d));
  d.OnOverwrite = [](vek::platform::TObject*, const std::string&, TModalResult&) {};
  EXPECT_TRUE(on_overwrite->IsAssigned(d));
  d.SetName("Saver");
  EXPECT_EQ(vek::platform::ComponentToText(d),
            "object Saver: TUnivSaveDialog\r\n  Parameters = ''\r\n  UseStandardDialog = True\r\n"
            "end\r\n");
}

TEST(TUnivSaveDialog, OwnDialogLoopAndErrors) {
  TUnivSaveDialog d(nullptr);
  d.SetName("Saver");
  d.SetUseStandardDialog(false);
  EXPECT_EQ(MessageOf([&] { d.Execute(); }),
            "Component \"Saver\": File select dialog is not assigned");

  int shown = 0;
  d.OnFileSelect = [&](TObject* sender, const std::string&, TModalResult& action,
                       std::string& name) {
    EXPECT_EQ(sender, &d);
    ++shown;
    action = mrOk;
    name = "file" + std::to_string(shown);
  };
  EXPECT_TRUE(d.Execute());  // no check handler: taken not to exist
  EXPECT_EQ(d.FileName, "file1");

  d.OnFileCheck = [](TObject*, const std::string&, bool& exists) { exists = true; };
  EXPECT_EQ(MessageOf([&] { d.Execute(); }),
            "Component \"Saver\": Overwrite dialog is not assigned");

  struct Case {
    std::vector<TModalResult> replies;
    bool result;
    int shown;
  } cases[] = {
      {{mrNo, mrNo, mrYes}, true, 3}, {{mrCancel}, false, 1}, {{mrNo, mrCancel}, false, 2}};
  for (const Case& c : cases) {
    shown = 0;
    size_t next = 0;
    d.OnOverwrite = [&](TObject*, const std::string&, TModalResult& reply) {
      EXPECT_EQ(reply, mrNo);
      reply = c.replies[next++];
    };
    EXPECT_EQ(d.Execute(), c.result);
    EXPECT_EQ(shown, c.shown);
  }
  d.OnOverwrite = [](TObject*, const std::string&, TModalResult& reply) { reply = 1; };
  EXPECT_EQ(MessageOf([&] { d.Execute(); }),
            "Component \"Saver\": Invalid reply argument from overwrite dialog");

  d.OnFileSelect = [](TObject*, const std::string& params, TModalResult&, std::string&) {
    EXPECT_EQ(params, "a=1");
  };
  d.SetParameters("a=1");
  EXPECT_FALSE(d.Execute());  // the preset action (Cancel) was left alone
}

TEST(TUnivSaveDialog, ParameterAccessors) {
  TUnivSaveDialog d(nullptr);
  d.SetName("Dlg");
  d.SetParameters(
      "width=\" 12x\" neg=-7 abc=abc empty=\"\" comma=1,5 exp=2.5e3 dot=5. e=1e dots=1.2.3 "
      "huge=1e999 nhuge=-1e999 gap=\"12 34\" lead=\"  -3.5\" exp4=1e5000 big=99999999999");
  EXPECT_EQ(d.ExtractParamAsInt("WIDTH"), 12);
  EXPECT_EQ(d.ExtractParamAsInt("neg"), -7);
  EXPECT_EQ(d.ExtractParamAsInt("abc"), 0);
  struct Case {
    const char* name;
    double value;
  } doubles[] = {{"comma", 1.5}, {"exp", 2500},     {"dot", 5},          {"e", 0},
                 {"dots", 0},    {"huge", 1.7e308}, {"nhuge", -1.7e308}, {"gap", 12},
                 {"lead", -3.5}, {"exp4", 1.7e308}, {"abc", 0}};
  for (const Case& c : doubles) EXPECT_DOUBLE_EQ(d.ExtractParamAsDouble(c.name), c.value) << c.name;
  EXPECT_EQ(d.ExtractParamAsString("Gap"), "12 34");
  EXPECT_EQ(d.ExtractParamAsString("missing"), "");
  for (const char* name : {"Missing", "empty"}) {
    std::string want =
        std::string("Component \"Dlg\": ") + name + " is not specified in property Parameters";
    EXPECT_EQ(MessageOf([&] { d.ExtractParamAsInt(name); }), want);
    EXPECT_EQ(MessageOf([&] { d.ExtractParamAsDouble(name); }), want);
  }
}

// Without a display (on hosts where the standard dialog is the GTK file chooser).
TEST(TUnivSaveDialog, StandardDialogWithoutDisplayRaisesItsError) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows session always has a display, and the system's dialog would wait "
                  "for a user";
#endif
  vek::testing::ScopedEnv no_x("DISPLAY", std::nullopt);
  vek::testing::ScopedEnv no_wayland("WAYLAND_DISPLAY", std::nullopt);
  TUnivSaveDialog d(nullptr);
  d.SetName("Std");
  d.FileName = "keep.txt";
  EXPECT_EQ(MessageOf([&] { d.Execute(); }),
            "Component \"Std\": Error in standard dialog (errnum = $FFFF).");
  EXPECT_EQ(d.FileName, "keep.txt");
}

// A virtual X server for one test, started and stopped by the test itself.
class Xvfb {
 public:
  Xvfb() {
    pipe_ = popen(
        "exec 2>/dev/null; Xvfb -displayfd 1 -nolisten tcp -screen 0 1024x768x24 & "
        "echo $!; wait",
        "r");
    if (pipe_ == nullptr) return;
    char line[64];
    if (std::fgets(line, sizeof line, pipe_)) pid_ = std::atoi(line);
    if (std::fgets(line, sizeof line, pipe_)) display_ = std::atoi(line);
  }
  ~Xvfb() {
    Stop();
    if (pipe_ != nullptr) pclose(pipe_);
  }
  void Stop() {
    if (pid_ > 0) std::system(("kill " + std::to_string(pid_)).c_str());
    pid_ = -1;
  }
  bool Running() const { return pid_ > 0 && display_ >= 0; }
  std::string Display() const { return ":" + std::to_string(display_); }

 private:
  FILE* pipe_ = nullptr;
  int pid_ = -1;
  int display_ = -1;
};

bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(TUnivSaveDialog, RealGtkDialogUnderXvfb) {
#ifdef _WIN32
  GTEST_SKIP() << "the GTK file chooser under Xvfb is the POSIX host's dialog";
#endif
#ifdef VEK_TEST_WITHOUT_GTK
  GTEST_SKIP() << "the library is built without the GTK file chooser (VEKBASE_WITH_GTK=OFF)";
#endif
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  if (!OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  Xvfb x;
  if (!x.Running()) GTEST_SKIP() << "Xvfb did not start";
  TempDir t;
  std::filesystem::create_directory(t.path() + "/start here");
  t.Write("start here/exists.dat", "old");
  vek::testing::ScopedEnv display("DISPLAY", x.Display());
  vek::testing::ScopedEnv no_wayland("WAYLAND_DISPLAY", std::nullopt);
  vek::testing::ScopedEnv no_bridge("NO_AT_BRIDGE", "1");
  vek::testing::ScopedEnv settings("GSETTINGS_BACKEND", "memory");

  // On a working display, a GTK library that cannot be loaded fails the dialog as no display
  // does. Should the dialog appear instead, the X server is stopped after a while.
  {
    std::atomic<bool> answered{false};
    std::thread guard([&] {
      for (int i = 0; i < 100 && !answered; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (!answered) x.Stop();
    });
    vek::platform::SetDialogLibrary("libvek-no-such-gtk.so.0");
    TUnivSaveDialog none(nullptr);
    none.SetName("NoGtk");
    none.FileName = "keep.txt";
    EXPECT_EQ(MessageOf([&] { none.Execute(); }),
              "Component \"NoGtk\": Error in standard dialog (errnum = $FFFF).");
    EXPECT_EQ(none.FileName, "keep.txt");
    vek::platform::SetDialogLibrary("");
    answered = true;
    guard.join();
  }

  vek::platform::TDialogShown shown;
  vek::platform::SetDialogShownHook([&](const vek::platform::TDialogShown& s) { shown = s; });
  TUnivSaveDialog d(nullptr);
  d.SetName("Gtk");
  d.SetParameters(
      "caption=\"Save the report\" filter=\"Data files|*.dat;*.asc|All|*\" "
      "initialdir=\"" +
      t.path() + "/start here\"");
  int overwrites = 0;
  d.OnOverwrite = [&](TObject*, const std::string&, TModalResult& reply) {
    ++overwrites;
    reply = mrNo;  // choose again: the second pass types a new name
  };
  // The user: wait for the dialog, type a name, confirm; twice (the first name exists).
  // Should the dialog never close, the X server is stopped, which ends the program rather
  // than leaving the test hanging.
  std::atomic<bool> done{false};
  std::thread user([&] {
    for (const char* name : {"exists.dat", "report 1.dat"}) {
      std::string cmd = std::string(
                            "timeout 20 xdotool search --sync --onlyvisible --name "
                            "'^Save the report$' windowfocus --sync sleep 0.6 "
                            "key ctrl+a type --delay 10 '") +
                        name + "' && timeout 5 xdotool sleep 0.2 key Return";
      // A window that is closing may still be found once: try again on such a failure.
      for (int attempt = 0; attempt < 3 && std::system(cmd.c_str()) != 0; ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    for (int i = 0; i < 100 && !done; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!done) x.Stop();
  });
  bool ok = d.Execute();
  done = true;
  user.join();
  vek::platform::SetDialogShownHook(nullptr);

  EXPECT_TRUE(ok);
  EXPECT_EQ(d.FileName, t.path() + "/start here/report 1.dat");
  EXPECT_EQ(overwrites, 1);
  EXPECT_EQ(shown.Title, "Save the report");
  EXPECT_EQ(shown.FilterNames, (std::vector<std::string>{"Data files", "All"}));
  EXPECT_EQ(shown.FilterPatterns, (std::vector<std::string>{"*.dat;*.asc", "*"}));
  // The second pass offers the name chosen first, in its directory.
  EXPECT_EQ(shown.Folder, t.path() + "/start here");
  EXPECT_EQ(shown.Name, "exists.dat");
}

}  // namespace
