// The standard save dialog on POSIX hosts: the GTK 3 file chooser. GTK is not linked: the
// first dialog loads the library and looks up the few functions it needs, so that a program
// which never shows a dialog loads none of GTK. Without the library, or without a display, the
// dialog fails at once with CDERR_DIALOGFAILURE.
#ifndef _WIN32

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

#include "vek/platform/dialogs.h"
#include "vek/platform/dialogs_host.h"
#include "vek/platform/paths.h"

namespace vek::platform {

namespace {

using dialogs_host::SetLastError;
using dialogs_host::ShownHook;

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

template <class F>
bool Bind(void* lib, const char* name, F& slot) {
  void* sym = dlsym(lib, name);
  slot = reinterpret_cast<F>(sym);
  return sym != nullptr;
}

bool BindAll(void* lib, GtkApi& g) {
  return Bind(lib, "gtk_init_check", g.init_check) &&
         Bind(lib, "gtk_events_pending", g.events_pending) &&
         Bind(lib, "gtk_main_iteration", g.main_iteration) &&
         Bind(lib, "gtk_file_chooser_dialog_new", g.file_chooser_dialog_new) &&
         Bind(lib, "gtk_file_chooser_set_do_overwrite_confirmation",
              g.set_do_overwrite_confirmation) &&
         Bind(lib, "gtk_file_chooser_set_local_only", g.set_local_only) &&
         Bind(lib, "gtk_file_filter_new", g.file_filter_new) &&
         Bind(lib, "gtk_file_filter_set_name", g.file_filter_set_name) &&
         Bind(lib, "gtk_file_filter_add_pattern", g.file_filter_add_pattern) &&
         Bind(lib, "gtk_file_filter_get_name", g.file_filter_get_name) &&
         Bind(lib, "gtk_file_filter_to_gvariant", g.file_filter_to_gvariant) &&
         Bind(lib, "gtk_file_chooser_add_filter", g.add_filter) &&
         Bind(lib, "gtk_file_chooser_list_filters", g.list_filters) &&
         Bind(lib, "gtk_file_chooser_set_current_folder", g.set_current_folder) &&
         Bind(lib, "gtk_file_chooser_get_current_folder", g.get_current_folder) &&
         Bind(lib, "gtk_file_chooser_set_current_name", g.set_current_name) &&
         Bind(lib, "gtk_file_chooser_get_current_name", g.get_current_name) &&
         Bind(lib, "gtk_file_chooser_get_filename", g.get_filename) &&
         Bind(lib, "gtk_window_get_title", g.window_get_title) &&
         Bind(lib, "gtk_dialog_run", g.dialog_run) &&
         Bind(lib, "gtk_widget_destroy", g.widget_destroy) &&
         Bind(lib, "g_signal_connect_data", g.signal_connect_data) &&
         Bind(lib, "g_timeout_add", g.timeout_add) &&
         Bind(lib, "g_variant_get_child_value", g.variant_get_child_value) &&
         Bind(lib, "g_variant_n_children", g.variant_n_children) &&
         Bind(lib, "g_variant_get_child", g.variant_get_child) &&
         Bind(lib, "g_variant_unref", g.variant_unref) &&
         Bind(lib, "g_slist_free", g.slist_free) && Bind(lib, "g_free", g.free);
}

#ifdef VEK_WITHOUT_GTK
constexpr const char* kGtkLibrary = "";  // built without the file chooser
#else
constexpr const char* kGtkLibrary = "libgtk-3.so.0";
#endif

// The library named for the dialog, and what loading it gave. A library that loaded stays
// loaded: GTK cannot be unloaded from a process.
struct Loader {
  std::mutex lock;
  std::string name = kGtkLibrary;
  bool tried = false;
  bool loaded = false;
  bool initialised = false;
  GtkApi api{};
};

Loader& TheLoader() {
  static Loader loader;
  return loader;
}

// GTK's functions, loaded on the first call (and again after SetDialogLibrary); nullptr when
// the library or one of the functions is missing.
const GtkApi* Gtk() {
  Loader& l = TheLoader();
  std::lock_guard<std::mutex> guard(l.lock);
  if (!l.tried) {
    l.tried = true;
    void* lib = l.name.empty() ? nullptr : dlopen(l.name.c_str(), RTLD_NOW | RTLD_LOCAL);
    GtkApi api{};
    l.loaded = lib != nullptr && BindAll(lib, api);
    if (l.loaded) l.api = api;
    else if (lib != nullptr) dlclose(lib);
  }
  return l.loaded ? &l.api : nullptr;
}

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (w != nullptr && *w != '\0');
}

// GTK started on a display; a failed start is tried again, since a display may appear later.
const GtkApi* GtkReady() {
  if (!HasDisplay()) return nullptr;
  const GtkApi* g = Gtk();
  if (g == nullptr) return nullptr;
  Loader& l = TheLoader();
  std::lock_guard<std::mutex> guard(l.lock);
  if (!l.initialised) l.initialised = g->init_check(nullptr, nullptr) != 0;
  return l.initialised ? g : nullptr;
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
  const GtkApi* g = &TheLoader().api;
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
  if (ShownHook()) TheLoader().api.timeout_add(150, ReportShown, widget);
}

// Adds a filter of each description and its ';'-separated masks (blanks around a mask go).
void AddFilters(const GtkApi& g, Obj* chooser, const std::string& filter) {
  for (auto& [desc, masks] : dialogs_host::FilterPairs(filter)) {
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
  Loader& l = TheLoader();
  std::lock_guard<std::mutex> guard(l.lock);
  l.name = Name.empty() ? kGtkLibrary : Name;
  l.tried = false;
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

#endif  // !_WIN32
