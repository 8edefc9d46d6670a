// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the GNOME Files extension the way Nautilus does (a GTypeModule that opens the
// shared library and calls its entry points), hands its menu provider fake file objects
// and checks the items and the argument vectors of the programs it starts.
#include <gmodule.h>
#include <gtest/gtest.h>
#include <nautilus-extension.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/testsupport/scratchfolder.h"

namespace {

// ---- A fake NautilusFileInfo: a location and whether it is a folder. ----
struct FakeFile {
  // The parent struct has to be the first member: GObject allocates one block for the whole
  // instance, and the casts between FakeFile, GObject and NautilusFileInfo rely on all of them
  // sharing one address.
  GObject parent_instance;
  // An owned reference, null until NautilusExtensionTest::fakeFile sets it and dropped in
  // fake_file_finalize.
  GFile* location;
  gboolean folder;
};
struct FakeFileClass {
  GObjectClass parent_class;
};

// The caller receives a reference of its own. The extension's fileItems unrefs what it gets, so
// without the g_object_ref here that call would use up the reference the fake file still holds.
GFile* fakeLocation(NautilusFileInfo* info) {
  return G_FILE(g_object_ref(reinterpret_cast<FakeFile*>(info)->location));
}
gboolean fakeIsDirectory(NautilusFileInfo* info) { return reinterpret_cast<FakeFile*>(info)->folder; }
char* fakeUri(NautilusFileInfo* info) { return g_file_get_uri(reinterpret_cast<FakeFile*>(info)->location); }
char* fakeName(NautilusFileInfo* info) { return g_file_get_basename(reinterpret_cast<FakeFile*>(info)->location); }
GFileType fakeFileType(NautilusFileInfo* info) {
  return reinterpret_cast<FakeFile*>(info)->folder ? G_FILE_TYPE_DIRECTORY : G_FILE_TYPE_REGULAR;
}

void fakeFileInfoInit(NautilusFileInfoInterface* iface) {
  iface->get_location = fakeLocation;
  iface->is_directory = fakeIsDirectory;
  iface->get_uri = fakeUri;
  iface->get_name = fakeName;
  iface->get_file_type = fakeFileType;
}

}  // namespace

// The macro generates fake_file_get_type(), which registers the type on its first call, and
// fake_file_parent_class, which the finalizer chains to. It expects fake_file_init and
// fake_file_class_init under exactly these names.
G_DEFINE_TYPE_WITH_CODE(FakeFile, fake_file, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(NAUTILUS_TYPE_FILE_INFO, fakeFileInfoInit))

static void fake_file_init(FakeFile* file) {
  file->location = nullptr;
  file->folder = FALSE;
}
// g_clear_object accepts a null location, so an object that never got one can be destroyed too.
// The parent's finalize runs last because it finishes the teardown of the GObject part.
static void fake_file_finalize(GObject* object) {
  g_clear_object(&reinterpret_cast<FakeFile*>(object)->location);
  G_OBJECT_CLASS(fake_file_parent_class)->finalize(object);
}
static void fake_file_class_init(FakeFileClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = fake_file_finalize;
}

namespace {

// ---- The host's type module: opens the extension and calls its entry points. ----
struct HostModule {
  GTypeModule parent_instance;
  GModule* library;
  // Points at the static array inside the extension, so it is valid only while the library stays
  // loaded.
  const GType* types;
  int typeCount;
};
struct HostModuleClass {
  GTypeModuleClass parent_class;
};

// The load callback receives nothing but the GTypeModule, so the library's path reaches it through
// this static. It must be set before g_type_module_use.
std::string& modulePath() {
  static std::string path;
  return path;
}

}  // namespace

G_DEFINE_TYPE(HostModule, host_module, G_TYPE_TYPE_MODULE)

static gboolean host_module_load(GTypeModule* typeModule) {
  auto* host = reinterpret_cast<HostModule*>(typeModule);
  host->library = g_module_open(modulePath().c_str(), GModuleFlags(G_MODULE_BIND_LAZY | G_MODULE_BIND_LOCAL));
  // Returning FALSE makes g_type_module_use fail, and SetUpTestSuite then prints g_module_error().
  if (host->library == nullptr) return FALSE;
  gpointer initialize = nullptr;
  gpointer listTypes = nullptr;
  gpointer shutdown = nullptr;
  // The shutdown function is looked up but not called; a module that lacks any of the three entry
  // points counts as not loadable.
  if (!g_module_symbol(host->library, "nautilus_module_initialize", &initialize) ||
      !g_module_symbol(host->library, "nautilus_module_list_types", &listTypes) ||
      !g_module_symbol(host->library, "nautilus_module_shutdown", &shutdown)) {
    return FALSE;
  }
  // Initialize has to come before listing the types: it registers the provider type with this
  // GTypeModule, and until then the type id handed out by the listing would be 0. It also records
  // the folder in which the extension looks for its programs.
  reinterpret_cast<void (*)(GTypeModule*)>(initialize)(typeModule);
  reinterpret_cast<void (*)(const GType**, int*)>(listTypes)(&host->types, &host->typeCount);
  return TRUE;
}
// The library is deliberately left open, so the provider's methods, the menu items' handlers and
// the array behind `types` stay valid for the rest of the process.
static void host_module_unload(GTypeModule*) {}
static void host_module_init(HostModule* host) {
  host->library = nullptr;
  host->types = nullptr;
  host->typeCount = 0;
}
static void host_module_class_init(HostModuleClass* klass) {
  G_TYPE_MODULE_CLASS(klass)->load = host_module_load;
  G_TYPE_MODULE_CLASS(klass)->unload = host_module_unload;
}

namespace {

// The extension is copied beside stand-ins for Kinfold and tessaly-summary, so the
// programs it finds in its own folder are recorders.
class NautilusExtensionTest : public ::testing::Test {
 protected:
  // Runs once for all tests of the suite, and the order is fixed: the programs and the link must
  // exist and modulePath() must be set before the module is used, and the provider's type exists
  // only after that.
  static void SetUpTestSuite() {
    programs_ = new tessaly::testing::ScratchFolder("nautilus_programs");
    namespace fs = std::filesystem;
    fs::copy_file(TESSALY_NAUTILUS_MODULE, programs_->path() / "libtessaly-nautilus.so");
    fs::copy_file(TESSALY_ARGRECORDER, programs_->path() / "Kinfold");
    fs::copy_file(TESSALY_ARGRECORDER, programs_->path() / "tessaly-summary");
    // Loaded through a link, as from Nautilus's extension folder: the programs are still
    // found beside the real file.
    links_ = new tessaly::testing::ScratchFolder("nautilus_extensions");
    fs::create_symlink(programs_->path() / "libtessaly-nautilus.so",
                       links_->path() / "libtessaly-nautilus.so");
    modulePath() = links_->file("libtessaly-nautilus.so");
    host_ = static_cast<HostModule*>(g_object_new(host_module_get_type(), nullptr));
    ASSERT_TRUE(g_type_module_use(G_TYPE_MODULE(host_))) << g_module_error();
    ASSERT_EQ(host_->typeCount, 1);
    // Creating the instance initializes the class and its interface table, which is where the
    // extension's fileItems gets hooked up.
    provider_ = G_OBJECT(g_object_new(host_->types[0], nullptr));
    ASSERT_TRUE(NAUTILUS_IS_MENU_PROVIDER(provider_));
  }
  // g_clear_object and delete both accept null, so this also works after a setup that stopped
  // early. host_ is not released, because a GTypeModule that has registered types must not be
  // disposed of.
  static void TearDownTestSuite() {
    g_clear_object(&provider_);
    delete links_;
    delete programs_;
  }

  static GObject* fakeFile(const std::string& pathOrUri, bool folder) {
    auto* file = static_cast<FakeFile*>(g_object_new(fake_file_get_type(), nullptr));
    file->location = pathOrUri.find("://") != std::string::npos ? g_file_new_for_uri(pathOrUri.c_str())
                                                                 : g_file_new_for_path(pathOrUri.c_str());
    file->folder = folder;
    return G_OBJECT(file);
  }

  // The menu items for `files` (released here), by label, in menu order.
  static std::vector<NautilusMenuItem*> itemsFor(std::vector<GObject*> files) {
    GList* list = nullptr;
    for (GObject* file : files) list = g_list_append(list, file);
    GList* items = nautilus_menu_provider_get_file_items(NAUTILUS_MENU_PROVIDER(provider_), list);
    // The files can go before the items are used, since each item's handler owns an argument
    // vector with its own copy of the path.
    g_list_free_full(list, g_object_unref);
    std::vector<NautilusMenuItem*> result;
    for (GList* item = items; item != nullptr; item = item->next) {
      result.push_back(NAUTILUS_MENU_ITEM(item->data));
    }
    // Frees the list links only. The references to the items move into `result`, and the caller
    // must pass it to release(). A null list, meaning no items, gives an empty vector.
    g_list_free(items);
    return result;
  }

  // g_object_get hands out a copy of the string, which is freed here; an unset property reads as
  // empty text.
  static std::string property(NautilusMenuItem* item, const char* name) {
    gchar* value = nullptr;
    g_object_get(item, name, &value, nullptr);
    std::string text = value != nullptr ? value : "";
    g_free(value);
    return text;
  }

  static std::vector<std::string> labels(const std::vector<NautilusMenuItem*>& items) {
    std::vector<std::string> texts;
    for (NautilusMenuItem* item : items) texts.push_back(property(item, "label"));
    return texts;
  }

  // Dropping the last reference also destroys the "activate" closure, which deletes the argument
  // vector through freeArguments, so an item must not be activated after this.
  static void release(const std::vector<NautilusMenuItem*>& items) {
    for (NautilusMenuItem* item : items) g_object_unref(item);
  }

  // Picks `item` and returns the argument vector the started program received. The
  // recorder writes into a FIFO, so reading it waits for exactly that program.
  std::vector<std::string> activateAndRecord(NautilusMenuItem* item) {
    // The counter gives each call in a test its own FIFO (record1, record2 and so on), as mkfifo
    // fails on a name that exists.
    std::string fifo = records_.file("record" + std::to_string(++recordCount_));
    const gchar* mkfifo[] = {"mkfifo", fifo.c_str(), nullptr};
    gint status = -1;
    EXPECT_TRUE(g_spawn_sync(nullptr, const_cast<gchar**>(mkfifo), nullptr, G_SPAWN_SEARCH_PATH,
                             nullptr, nullptr, nullptr, nullptr, &status, nullptr));
    EXPECT_TRUE(g_spawn_check_wait_status(status, nullptr));
    // The extension spawns with a null environment argument, so the child inherits this variable.
    // TRUE replaces the value left by an earlier call.
    g_setenv("TESSALY_ARGRECORD", fifo.c_str(), TRUE);
    bool warned = false;
    // startProgram reports a failed start only through g_warning, so this handler is how the test
    // learns of it. It writes to a local variable and therefore has to be removed before the
    // function returns.
    guint handler = g_log_set_handler(nullptr, G_LOG_LEVEL_WARNING,
                                      [](const gchar*, GLogLevelFlags, const gchar* message, gpointer flag) {
                                        ADD_FAILURE() << message;
                                        *static_cast<bool*>(flag) = true;
                                      },
                                      &warned);
    // The handler runs inside this call, and g_spawn_async reports a program that cannot be
    // executed before it returns, so `warned` is final on the next line.
    nautilus_menu_item_activate(item);
    g_log_remove_handler(nullptr, handler);
    if (warned) return {};  // nothing started: nobody would open the FIFO
    // Opening blocks until the recorder opens the FIFO for writing, and the read ends when the
    // recorder closes it, so the whole vector is there without any polling.
    std::ifstream in(fifo, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    // Each NUL ends one argument: the six bytes of "a", NUL, "-xb", NUL have ends at 1 and 5 and
    // give "a" and "-xb". An empty argument is kept as an empty string.
    for (std::size_t begin = 0, end; (end = bytes.find('\0', begin)) != std::string::npos; begin = end + 1) {
      arguments.push_back(bytes.substr(begin, end - begin));
    }
    return arguments;
  }

  // The static members are shared by all tests, while docs_, records_ and recordCount_ start
  // afresh for each one.
  static tessaly::testing::ScratchFolder* programs_;
  static tessaly::testing::ScratchFolder* links_;
  static HostModule* host_;
  static GObject* provider_;
  tessaly::testing::ScratchFolder docs_{"nautilus_docs"};
  tessaly::testing::ScratchFolder records_{"nautilus_records"};
  int recordCount_ = 0;
};

tessaly::testing::ScratchFolder* NautilusExtensionTest::programs_ = nullptr;
tessaly::testing::ScratchFolder* NautilusExtensionTest::links_ = nullptr;
HostModule* NautilusExtensionTest::host_ = nullptr;
GObject* NautilusExtensionTest::provider_ = nullptr;

using Labels = std::vector<std::string>;

TEST_F(NautilusExtensionTest, ItemsFollowTheMenuRules) {
  struct Case {
    const char* name;
    bool folder;
    Labels expected;
  };
  // Besides plain cases, the rows pin that a folder named like a document is still a folder
  // (Site.htm), that letter case does not matter (scan.PDF) and that only the last extension
  // counts (archive.txt.gz).
  const Case cases[] = {
      {"Docs", true, {"Tessaly KinIndex"}},
      {"Site.htm", true, {"Tessaly KinIndex"}},
      {"report.txt", false, {"Tessaly Kinfold", "Tessaly Summarize"}},
      {"Report.Final.HTML", false, {"Tessaly Kinfold", "Tessaly Summarize"}},
      {"scan.PDF", false, {"Tessaly Kinfold", "Tessaly Summarize"}},
      {"letter.doc", false, {"Tessaly Kinfold", "Tessaly Summarize"}},
      {"Budget.XLS", false, {"Tessaly Kinfold"}},
      {"main.Hpp", false, {"Tessaly Kinfold"}},
      {"notes.md", false, {"Tessaly Kinfold", "Tessaly Summarize"}},
      {"Brief.docx", false, {"Tessaly Kinfold", "Tessaly Summarize"}},
      {"photo.jpg", false, {}},
      {"README", false, {}},
      {"archive.txt.gz", false, {}},
  };
  for (const Case& c : cases) {
    std::string path = docs_.file(c.name);
    if (c.folder) {
      std::filesystem::create_directories(path);
    } else {
      // The file has to exist, because the extension opens it to find out whether it is readable;
      // folders skip that check.
      docs_.write(c.name, "Text.");
    }
    std::vector<NautilusMenuItem*> items = itemsFor({fakeFile(path, c.folder)});
    EXPECT_EQ(labels(items), c.expected) << c.name;
    release(items);
  }
}

TEST_F(NautilusExtensionTest, NoItemsForRemoteFilesOrSeveralSelected) {
  std::string a = docs_.write("a.txt", "A.");
  std::string b = docs_.write("b.txt", "B.");
  std::vector<NautilusMenuItem*> remote = itemsFor({fakeFile("sftp://host/home/ann/a.txt", false)});
  EXPECT_TRUE(remote.empty());
  // Either file alone would get items, like report.txt in the table above, so the empty result
  // comes from the size of the selection.
  std::vector<NautilusMenuItem*> two = itemsFor({fakeFile(a, false), fakeFile(b, false)});
  EXPECT_TRUE(two.empty());
  release(remote);
  release(two);
}

TEST_F(NautilusExtensionTest, StartsTheProgramsWithThePathAsOneArgument) {
  // Blanks, quotes and $( ) would be split or expanded if a shell took part. The byte \xe9 alone
  // is not valid UTF-8, so the path must also pass through without any conversion.
  std::string folder = docs_.file("My $(touch x) 'q' \"d\" caf\xe9");
  std::filesystem::create_directories(folder);
  std::string document = docs_.write("a b; `id` \\ caf\xe9 -x.txt", "Text.");
  const std::string kinfold = (programs_->path() / "Kinfold").string();
  const std::string summary = (programs_->path() / "tessaly-summary").string();

  std::vector<NautilusMenuItem*> folderItems = itemsFor({fakeFile(folder, true)});
  ASSERT_EQ(folderItems.size(), 1u);
  // The first recorded argument is the full program path, which shows that the program came from
  // the real module's folder and not from the link's or PATH. The option and the path form a
  // single argument.
  EXPECT_EQ(activateAndRecord(folderItems[0]), (std::vector<std::string>{kinfold, "-x" + folder}));

  std::vector<NautilusMenuItem*> documentItems = itemsFor({fakeFile(document, false)});
  // Fatal on mismatch, because the lines below index both items.
  ASSERT_EQ(labels(documentItems), (Labels{"Tessaly Kinfold", "Tessaly Summarize"}));
  EXPECT_EQ(activateAndRecord(documentItems[0]), (std::vector<std::string>{kinfold, "-x" + document}));
  EXPECT_EQ(activateAndRecord(documentItems[1]), (std::vector<std::string>{summary, document}));
  EXPECT_EQ(property(documentItems[0], "name"), "TessalyMenuProvider::tessaly-kinfold");
  EXPECT_EQ(property(documentItems[0], "tip"), "Find documents similar to this document");
  release(folderItems);
  release(documentItems);
}

}  // namespace
