// The standard save dialog on POSIX hosts: the GTK 3 file chooser. GTK is not linked: the
// first dialog loads the library and looks up the few functions it needs, so that a program
// which never shows a dialog loads none of GTK. Without the library, or without a display, the
// dialog fails at once with CDERR_DIALOGFAILURE.
#include <cstdlib>
#include <mutex>

#include "vek/platform/dialogs.h"
#include "vek/platform/dynlib.h"
#include "vek/platform/internal/dialogs_host.h"
#include "vek/platform/paths.h"

namespace vek::platform {

namespace {

using internal::SetLastError;
using internal::ShownHook;

// The GTK, GLib and GObject objects are used through opaque pointers alone; a list node of
// GLib's is the one structure read.
using Obj = void;
struct GSList {
  void* data;
  GSList* next;
};

// The values of GTK 3's enumerations that the dialog uses.
constexpr int kActionSave = 1;       // GTK_FILE_CHOOSER_ACTION_SAVE
constexpr int kResponseAccept = -3;  // GTK_RESPONSE_ACCEPT
constexpr int kResponseCancel = -6;  // GTK_RESPONSE_CANCEL
constexpr int kSourceRemove = 0;     // G_SOURCE_REMOVE

// The functions of GTK 3 (and of the GLib libraries it brings) the dialog calls.
struct GtkApi {
  int (*init_check)(int*, char***);
  int (*events_pending)();
  int (*main_iteration)();
  Obj* (*file_chooser_dialog_new)(const char*, Obj*, int, const char*, ...);
  void (*set_do_overwrite_confirmation)(Obj*, int);
  void (*set_local_only)(Obj*, int);
  Obj* (*file_filter_new)();
  void (*file_filter_set_name)(Obj*, const char*);
  void (*file_filter_add_pattern)(Obj*, const char*);
  const char* (*file_filter_get_name)(Obj*);
  Obj* (*file_filter_to_gvariant)(Obj*);
  void (*add_filter)(Obj*, Obj*);
  GSList* (*list_filters)(Obj*);
  int (*set_current_folder)(Obj*, const char*);
  char* (*get_current_folder)(Obj*);
  void (*set_current_name)(Obj*, const char*);
  char* (*get_current_name)(Obj*);
  char* (*get_filename)(Obj*);
  const char* (*window_get_title)(Obj*);
  int (*dialog_run)(Obj*);
  void (*widget_destroy)(Obj*);
  unsigned long (*signal_connect_data)(Obj*, const char*, void (*)(), void*, void*, int);
  unsigned (*timeout_add)(unsigned, int (*)(void*), void*);
  Obj* (*variant_get_child_value)(Obj*, size_t);
  size_t (*variant_n_children)(Obj*);
  void (*variant_get_child)(Obj*, size_t, const char*, ...);
  void (*variant_unref)(Obj*);
  void (*slist_free)(GSList*);
  void (*free)(void*);
};

bool BindAll(void* lib, GtkApi& g) {
  bool ok = true;
  auto bind = [&](const char* name, auto& slot) { ok = BindFunction(lib, name, slot) && ok; };
  bind("gtk_init_check", g.init_check);
  bind("gtk_events_pending", g.events_pending);
  bind("gtk_main_iteration", g.main_iteration);
  bind("gtk_file_chooser_dialog_new", g.file_chooser_dialog_new);
  bind("gtk_file_chooser_set_do_overwrite_confirmation", g.set_do_overwrite_confirmation);
  bind("gtk_file_chooser_set_local_only", g.set_local_only);
  bind("gtk_file_filter_new", g.file_filter_new);
  bind("gtk_file_filter_set_name", g.file_filter_set_name);
  bind("gtk_file_filter_add_pattern", g.file_filter_add_pattern);
  bind("gtk_file_filter_get_name", g.file_filter_get_name);
  bind("gtk_file_filter_to_gvariant", g.file_filter_to_gvariant);
  bind("gtk_file_chooser_add_filter", g.add_filter);
  bind("gtk_file_chooser_list_filters", g.list_filters);
  bind("gtk_file_chooser_set_current_folder", g.set_current_folder);
  bind("gtk_file_chooser_get_current_folder", g.get_current_folder);
  bind("gtk_file_chooser_set_current_name", g.set_current_name);
  bind("gtk_file_chooser_get_current_name", g.get_current_name);
  bind("gtk_file_chooser_get_filename", g.get_filename);
  bind("gtk_window_get_title", g.window_get_title);
  bind("gtk_dialog_run", g.dialog_run);
  bind("gtk_widget_destroy", g.widget_destroy);
  bind("g_signal_connect_data", g.signal_connect_data);
  bind("g_timeout_add", g.timeout_add);
  bind("g_variant_get_child_value", g.variant_get_child_value);
  bind("g_variant_n_children", g.variant_n_children);
  bind("g_variant_get_child", g.variant_get_child);
  bind("g_variant_unref", g.variant_unref);
  bind("g_slist_free", g.slist_free);
  bind("g_free", g.free);
  return ok;
}

#ifdef VEK_WITHOUT_GTK
constexpr const char* kGtkLibrary = "";  // built without the file chooser
#else
constexpr const char* kGtkLibrary = "libgtk-3.so.0";
#endif

TRuntimeLibrary<GtkApi>& Library() {
  static TRuntimeLibrary<GtkApi> gtk(kGtkLibrary, BindAll);
  return gtk;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (w != nullptr && *w != '\0');
}

// GTK's functions, once GTK has started on a display; nullptr without the library or a
// display. A failed start is tried again, since a display may appear later.
const GtkApi* GtkReady() {
  static std::mutex lock;
  static bool started = false;
  if (!HasDisplay()) return nullptr;
  const GtkApi* g = Library().Functions();
  if (g == nullptr) return nullptr;
  std::lock_guard<std::mutex> guard(lock);
  if (!started) started = g->init_check(nullptr, nullptr) != 0;
  return started ? g : nullptr;
}

void Pump(const GtkApi& g) {
  while (g.events_pending()) g.main_iteration();
}

// The patterns of a filter, joined by ';', read from its serialised form (name, rules).
std::string FilterPatterns(const GtkApi& g, Obj* filter) {
  std::string patterns;
  Obj* v = g.file_filter_to_gvariant(filter);
  Obj* rules = g.variant_get_child_value(v, 1);
  for (size_t i = 0; i < g.variant_n_children(rules); ++i) {
    uint32_t kind = 0;
    const char* text = nullptr;
    g.variant_get_child(rules, i, "(u&s)", &kind, &text);
    if (!patterns.empty()) patterns += ';';
    patterns += text ? text : "";
  }
  g.variant_unref(rules);
  g.variant_unref(v);
  return patterns;
}

// Reports the dialog once it has settled (the chooser loads its folder after it appears).
int ReportShown(void* widget) {
  const GtkApi* g = Library().Functions();
  if (!ShownHook()) return kSourceRemove;
  TDialogShown s;
  if (const char* t = g->window_get_title(widget)) s.Title = t;
  if (char* f = g->get_current_folder(widget)) {
    s.Folder = f;
    g->free(f);
  }
  if (char* n = g->get_current_name(widget)) {
    s.Name = n;
    g->free(n);
  }
  GSList* filters = g->list_filters(widget);
  for (GSList* l = filters; l != nullptr; l = l->next) {
    const char* name = g->file_filter_get_name(l->data);
    s.FilterNames.push_back(name ? name : "");
    s.FilterPatterns.push_back(FilterPatterns(*g, l->data));
  }
  g->slist_free(filters);
  ShownHook()(s);
  return kSourceRemove;
}

void OnMap(Obj* widget, void*) {
  if (ShownHook()) Library().Functions()->timeout_add(150, ReportShown, widget);
}

// Adds a filter of each description and its ';'-separated masks (blanks around a mask go).
void AddFilters(const GtkApi& g, Obj* chooser, const std::string& filter) {
  for (auto& [desc, masks] : internal::FilterPairs(filter)) {
    Obj* f = g.file_filter_new();
    g.file_filter_set_name(f, desc.c_str());
    size_t start = 0;
    while (start <= masks.size()) {
      size_t semi = masks.find(';', start);
      if (semi == std::string::npos) semi = masks.size();
      std::string m = masks.substr(start, semi - start);
      size_t b = m.find_first_not_of(' '), e = m.find_last_not_of(' ');
      if (b != std::string::npos) g.file_filter_add_pattern(f, m.substr(b, e - b + 1).c_str());
      start = semi + 1;
    }
    g.add_filter(chooser, f);
  }
}

}  // namespace

void SetDialogLibrary(const std::string& Name) {
  Library().Rename(Name.empty() ? kGtkLibrary : Name);
}

bool TSaveDialog::Execute() {
  const GtkApi* g = GtkReady();
  if (g == nullptr) {
    SetLastError(CDERR_DIALOGFAILURE);
    return false;
  }
  SetLastError(0);
  Obj* dlg = g->file_chooser_dialog_new(Title.empty() ? "Save As" : Title.c_str(), nullptr,
                                        kActionSave, "_Cancel", kResponseCancel, "_Save",
                                        kResponseAccept, static_cast<const char*>(nullptr));
  g->set_do_overwrite_confirmation(dlg, 0);
  g->set_local_only(dlg, 1);
  AddFilters(*g, dlg, Filter);
  std::string dir = ExtractFilePath(FileName);
  std::string folder = !dir.empty() ? NativePath(dir) : NativePath(InitialDir);
  if (!folder.empty()) g->set_current_folder(dlg, folder.c_str());
  g->set_current_name(dlg, ExtractFileName(FileName).c_str());
  g->signal_connect_data(dlg, "map", reinterpret_cast<void (*)()>(OnMap), nullptr, nullptr, 0);

  bool ok = g->dialog_run(dlg) == kResponseAccept;
  if (ok) {
    if (char* name = g->get_filename(dlg)) {
      FileName = name;
      g->free(name);
    } else {
      ok = false;
    }
  }
  g->widget_destroy(dlg);
  Pump(*g);
  return ok;
}

}  // namespace vek::platform
