// SPDX-License-Identifier: GPL-3.0-or-later
// The GNOME Files (Nautilus 43) extension: a menu provider that puts the Tessaly items
// of the one selected file or folder into its context menu and starts the program with
// an argument vector when the user picks one.
#include <gio/gio.h>
#include <glib-object.h>
// The header declares the module's entry points without C linkage for C++ callers.
extern "C" {
#include <nautilus-extension.h>
}

#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "desktop/actions.h"
#include "desktop/launch.h"
#include "platform/modulepath.h"

namespace {

// The folder the extension lies in (symbolic links resolved): its programs lie beside it,
// as the Explorer extensions find theirs from their own DLL's path.
std::string& programFolder() {
  static std::string folder;
  return folder;
}

void freeArguments(gpointer data, GClosure*) {
  delete static_cast<std::vector<std::string>*>(data);
}

void startProgram(NautilusMenuItem*, gpointer data) {
  const auto* arguments = static_cast<const std::vector<std::string>*>(data);
  std::vector<gchar*> argv;
  for (const std::string& argument : *arguments) argv.push_back(const_cast<gchar*>(argument.c_str()));
  argv.push_back(nullptr);
  GError* error = nullptr;
  // Without DO_NOT_REAP_CHILD GLib reaps the child, so no zombie stays in Nautilus. A
  // bare program name (not installed beside the extension) is looked up in PATH.
  if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr,
                     nullptr, &error)) {
    g_warning("Tessaly: cannot start %s: %s", argv[0], error->message);
    g_error_free(error);
  }
}

GList* fileItems(NautilusMenuProvider*, GList* files) {
  // One selected item, as in the other file managers' actions.
  if (files == nullptr || files->next != nullptr) return nullptr;
  NautilusFileInfo* file = NAUTILUS_FILE_INFO(files->data);
  GFile* location = nautilus_file_info_get_location(file);
  gchar* rawPath = location != nullptr ? g_file_get_path(location) : nullptr;
  if (location != nullptr) g_object_unref(location);
  if (rawPath == nullptr) return nullptr;  // not a local file: the programs need a path
  std::string path(rawPath);
  g_free(rawPath);

  tessaly::desktop::PathKind kind;
  kind.isFolder = nautilus_file_info_is_directory(file);
  kind.readable = kind.isFolder || std::ifstream(path, std::ios::binary).is_open();
  GList* items = nullptr;
  for (tessaly::MenuItem item : tessaly::desktop::chooseItems(path, kind)) {
    const tessaly::desktop::ActionSpec& action = tessaly::desktop::actionFor(item);
    std::string name = "TessalyMenuProvider::" + std::string(action.id);
    std::string label(tessaly::menuItemText(item));
    std::string tip(action.tip);
    NautilusMenuItem* menuItem =
        nautilus_menu_item_new(name.c_str(), label.c_str(), tip.c_str(), nullptr);
    auto* arguments = new std::vector<std::string>(tessaly::desktop::actionArguments(
        item, tessaly::desktop::actionProgram(item, programFolder()), path));
    g_signal_connect_data(menuItem, "activate", G_CALLBACK(startProgram), arguments,
                          freeArguments, GConnectFlags(0));
    items = g_list_append(items, menuItem);
  }
  return items;
}

GList* backgroundItems(NautilusMenuProvider*, NautilusFileInfo*) { return nullptr; }

}  // namespace

G_BEGIN_DECLS

struct TessalyMenuProvider {
  GObject parent_instance;
};
struct TessalyMenuProviderClass {
  GObjectClass parent_class;
};

static void tessaly_menu_provider_iface_init(NautilusMenuProviderInterface* iface) {
  iface->get_file_items = fileItems;
  iface->get_background_items = backgroundItems;
}

G_DEFINE_DYNAMIC_TYPE_EXTENDED(TessalyMenuProvider, tessaly_menu_provider, G_TYPE_OBJECT, 0,
                               G_IMPLEMENT_INTERFACE_DYNAMIC(NAUTILUS_TYPE_MENU_PROVIDER,
                                                             tessaly_menu_provider_iface_init))

static void tessaly_menu_provider_init(TessalyMenuProvider*) {}
static void tessaly_menu_provider_class_init(TessalyMenuProviderClass*) {}
static void tessaly_menu_provider_class_finalize(TessalyMenuProviderClass*) {}

// The three entry points Nautilus looks up in every module of its extension folder.
G_MODULE_EXPORT void nautilus_module_initialize(GTypeModule* module) {
  std::optional<std::string> own =
      tessaly::platform::modulePathOf(reinterpret_cast<const void*>(&nautilus_module_initialize));
  if (own) {
    programFolder() = own->substr(0, own->rfind('/'));
  }
  tessaly_menu_provider_register_type(module);
}

G_MODULE_EXPORT void nautilus_module_shutdown(void) {}

G_MODULE_EXPORT void nautilus_module_list_types(const GType** types, int* numTypes) {
  static GType exported[1];
  exported[0] = tessaly_menu_provider_get_type();
  *types = exported;
  *numTypes = 1;
}

G_END_DECLS
