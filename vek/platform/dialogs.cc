#include "vek/platform/dialogs.h"

#include <cstdlib>
#include <cstring>

#include "vek/platform/paths.h"

#ifdef _WIN32
#include <windows.h>
#include <commdlg.h>
#elif defined(VEK_HAVE_GTK)
#include <gtk/gtk.h>
#endif

namespace vek::platform {

namespace {

uint32_t g_last_error = 0;
std::function<void(const TDialogShown&)>& Hook() {
  static std::function<void(const TDialogShown&)> hook;
  return hook;
}

// The pairs of a filter text: description, mask list.
[[maybe_unused]] std::vector<std::pair<std::string, std::string>> FilterPairs(
    const std::string& filter) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= filter.size() && !filter.empty()) {
    size_t bar = filter.find('|', start);
    if (bar == std::string::npos) bar = filter.size();
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::pair<std::string, std::string>> out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) out.emplace_back(parts[i], parts[i + 1]);
  return out;
}

}  // namespace

void SetDialogShownHook(std::function<void(const TDialogShown&)> h) { Hook() = std::move(h); }

uint32_t CommDlgExtendedError() { return g_last_error; }

#ifdef _WIN32

bool TSaveDialog::Execute() {
  std::string filter;
  for (auto& [desc, mask] : FilterPairs(Filter)) {
    filter += desc;
    filter.push_back('\0');
    filter += mask;
    filter.push_back('\0');
  }
  filter.push_back('\0');
  std::vector<char> file(32768, '\0');
  std::memcpy(file.data(), FileName.data(), std::min(FileName.size(), file.size() - 1));
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = Filter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
  ofn.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  BOOL ok = GetSaveFileNameA(&ofn);
  g_last_error = ok ? 0 : ::CommDlgExtendedError();
  if (ok) FileName = file.data();
  return ok != 0;
}

#elif defined(VEK_HAVE_GTK)

namespace {

bool GtkReady() {
  static bool ready = false;  // a failed start is tried again: a display may appear later
  if (ready) return true;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((x == nullptr || *x == '\0') && (w == nullptr || *w == '\0')) return false;
  ready = gtk_init_check(nullptr, nullptr) != FALSE;
  return ready;
}

void Pump() {
  while (gtk_events_pending()) gtk_main_iteration();
}

// Reports the dialog once it has settled (the chooser loads its folder after it appears).
gboolean ReportShown(gpointer data) {
  GtkWidget* widget = GTK_WIDGET(data);
  if (!Hook()) return G_SOURCE_REMOVE;
  TDialogShown s;
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
  if (const gchar* t = gtk_window_get_title(GTK_WINDOW(widget))) s.Title = t;
  if (gchar* f = gtk_file_chooser_get_current_folder(chooser)) {
    s.Folder = f;
    g_free(f);
  }
  if (gchar* n = gtk_file_chooser_get_current_name(chooser)) {
    s.Name = n;
    g_free(n);
  }
  GSList* filters = gtk_file_chooser_list_filters(chooser);
  for (GSList* l = filters; l != nullptr; l = l->next) {
    GtkFileFilter* filter = GTK_FILE_FILTER(l->data);
    const gchar* name = gtk_file_filter_get_name(filter);
    s.FilterNames.push_back(name ? name : "");
    std::string patterns;
    GVariant* v = gtk_file_filter_to_gvariant(filter);
    GVariant* rules = g_variant_get_child_value(v, 1);
    for (gsize i = 0; i < g_variant_n_children(rules); ++i) {
      guint32 kind = 0;
      const gchar* text = nullptr;
      g_variant_get_child(rules, i, "(u&s)", &kind, &text);
      if (!patterns.empty()) patterns += ';';
      patterns += text ? text : "";
    }
    g_variant_unref(rules);
    g_variant_unref(v);
    s.FilterPatterns.push_back(patterns);
  }
  g_slist_free(filters);
  Hook()(s);
  return G_SOURCE_REMOVE;
}

void OnMap(GtkWidget* widget, gpointer) {
  if (Hook()) g_timeout_add(150, ReportShown, widget);
}

}  // namespace

bool TSaveDialog::Execute() {
  if (!GtkReady()) {
    g_last_error = CDERR_DIALOGFAILURE;
    return false;
  }
  g_last_error = 0;
  GtkWidget* dlg = gtk_file_chooser_dialog_new(
      Title.empty() ? "Save As" : Title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SAVE,
      "_Cancel", GTK_RESPONSE_CANCEL, "_Save", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dlg);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, FALSE);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  for (auto& [desc, masks] : FilterPairs(Filter)) {
    GtkFileFilter* f = gtk_file_filter_new();
    gtk_file_filter_set_name(f, desc.c_str());
    size_t start = 0;
    while (start <= masks.size()) {
      size_t semi = masks.find(';', start);
      if (semi == std::string::npos) semi = masks.size();
      std::string m = masks.substr(start, semi - start);
      size_t b = m.find_first_not_of(' '), e = m.find_last_not_of(' ');
      if (b != std::string::npos) gtk_file_filter_add_pattern(f, m.substr(b, e - b + 1).c_str());
      start = semi + 1;
    }
    gtk_file_chooser_add_filter(chooser, f);
  }
  std::string dir = ExtractFilePath(FileName);
  std::string folder = !dir.empty() ? NativePath(dir) : NativePath(InitialDir);
  if (!folder.empty()) gtk_file_chooser_set_current_folder(chooser, folder.c_str());
  gtk_file_chooser_set_current_name(chooser, ExtractFileName(FileName).c_str());
  g_signal_connect(dlg, "map", G_CALLBACK(OnMap), nullptr);

  bool ok = gtk_dialog_run(GTK_DIALOG(dlg)) == GTK_RESPONSE_ACCEPT;
  if (ok) {
    if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
      FileName = name;
      g_free(name);
    } else {
      ok = false;
    }
  }
  gtk_widget_destroy(dlg);
  Pump();
  return ok;
}

#else

bool TSaveDialog::Execute() {
  g_last_error = CDERR_DIALOGFAILURE;
  return false;
}

#endif

}  // namespace vek::platform
