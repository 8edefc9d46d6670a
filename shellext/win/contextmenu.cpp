// SPDX-License-Identifier: GPL-3.0-or-later
// The context-menu object: Initialize takes the first selected path, QueryContextMenu
// inserts separator, item, separator at the top, InvokeCommand starts the program.
#include "shellext/win/contextmenu.h"

#include <cstdio>
#include <cstring>

#include "platform/settings.h"
#include "shellext/win/comobject.h"
#include "shellext/win/comserver.h"

namespace tessaly::shell {
namespace {

// The menu bitmap below the install root named by the product key's "Path".
constexpr const char* kMenuBitmap = "\\DeskLore\\TessalyC.bmp";
constexpr UINT kDefaultOnly = CMF_DEFAULTONLY;  // 1: the Explorer wants the default verb only
constexpr UINT kHelpTextBit = GCS_HELPTEXTA;    // 1
constexpr UINT kUnicodeBit = GCS_UNICODE;       // 4

bool opensAsFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return false;
  }
  std::fclose(file);
  return true;
}

// Starts the finder program as WinExec does, without waiting; its result is not looked at.
void startFinder(const std::string& commandLine) { WinExec(commandLine.c_str(), SW_SHOW); }

// Starts the viewer's launcher from <root>\java\bin. The folder is given to the new
// process alone instead of changing the Explorer's process-wide current folder, and the
// launcher is named by its full path in that folder, where a current-folder search would
// have found it.
void startViewer(const std::string& installRoot, const std::string& commandLine) {
  const std::string folder = viewerFolder(installRoot);
  const std::string launcher = folder + "\\jrew.exe";
  std::string line = commandLine;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process{};
  if (CreateProcessA(launcher.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                     folder.c_str(), &startup, &process)) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

class ContextMenuExtension final : public DispatchObject<IShellExtInit, IContextMenu> {
 public:
  explicit ContextMenuExtension(const ContextMenuSettings& settings)
      : DispatchObject(settings.dualInterface), settings_(settings) {}

  // IShellExtInit: the first path of the CF_HDROP data, at most MAX_PATH characters.
  STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE, IDataObject* data, HKEY) override {
    if (data == nullptr) {
      return E_INVALIDARG;
    }
    FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) {
      return E_INVALIDARG;
    }
    HRESULT result = E_INVALIDARG;
    if (GlobalLock(medium.hGlobal) != nullptr) {
      HDROP drop = static_cast<HDROP>(medium.hGlobal);
      if (DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
        char path[MAX_PATH] = {};
        if (DragQueryFileA(drop, 0, path, MAX_PATH) > 0) {
          selectedPath_ = path;
          result = S_OK;
        }
      }
      GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return result;
  }

  // IContextMenu
  STDMETHODIMP QueryContextMenu(HMENU menu, UINT, UINT firstCommand, UINT, UINT flags) override {
    if ((flags & kDefaultOnly) != 0) {
      return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
    }
    const std::string bitmapPath =
        platform::installRoot(settings_.productKey).value_or(std::string()) + kMenuBitmap;
    const bool isFile = settings_.rules->testsFileOpen && opensAsFile(selectedPath_);
    MenuItem item = ChooseMenuItem(*settings_.rules, selectedPath_, isFile);
    if (item == MenuItem::kNone) {
      return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1);  // no item, yet one ID counts as taken
    }
    const std::string text(menuItemText(item));
    // Each insertion goes to the top: the menu then starts separator, item, separator.
    InsertMenuA(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, firstCommand, text.c_str());
    InsertMenuA(menu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    if (bitmap_ != nullptr) {
      DeleteObject(bitmap_);
    }
    bitmap_ = static_cast<HBITMAP>(
        LoadImageA(nullptr, bitmapPath.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (bitmap_ != nullptr) {
      SetMenuItemBitmaps(menu, firstCommand, MF_BYCOMMAND, bitmap_, bitmap_);
    }
    return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1);
  }

  STDMETHODIMP GetCommandString(UINT_PTR command, UINT type, UINT*, CHAR* buffer,
                                UINT size) override {
    if (command != 0 || (type & kHelpTextBit) == 0) {
      return E_INVALIDARG;  // verbs and validation requests included
    }
    if (buffer == nullptr || size == 0) {
      return E_INVALIDARG;
    }
    if ((type & kUnicodeBit) != 0) {
      auto* wide = reinterpret_cast<wchar_t*>(buffer);
      int written = MultiByteToWideChar(CP_ACP, 0, settings_.helpText, -1, wide,
                                        static_cast<int>(size));
      if (written == 0) {
        // Too long for the buffer: keep the part that fits, terminated.
        MultiByteToWideChar(CP_ACP, 0, settings_.helpText,
                            static_cast<int>(std::strlen(settings_.helpText)), wide,
                            static_cast<int>(size - 1));
        wide[size - 1] = L'\0';
      }
    } else {
      lstrcpynA(buffer, settings_.helpText, static_cast<int>(size));
    }
    return S_OK;
  }

  STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* invocation) override {
    if (invocation == nullptr) {
      return E_INVALIDARG;
    }
    const auto verb = reinterpret_cast<UINT_PTR>(invocation->lpVerb);
    if (HIWORD(verb) != 0 || LOWORD(verb) != 0) {
      return E_INVALIDARG;  // a verb given as text, or a command other than ours
    }
    std::optional<std::string> root = InstallRootFromModulePath(serverModulePath());
    if (!root) {
      return E_FAIL;  // a DLL in a drive's root folder has no install root to start from
    }
    std::optional<std::string> line = settings_.startsViewer
                                          ? BuildViewerCommandLine(*root, selectedPath_)
                                          : BuildFinderCommandLine(*root, selectedPath_);
    if (!line) {
      return E_INVALIDARG;  // a path that would break out of its quotes starts nothing
    }
    if (settings_.startsViewer) {
      startViewer(*root, *line);
    } else {
      startFinder(*line);
    }
    return S_OK;
  }

 private:
  ~ContextMenuExtension() override {
    if (bitmap_ != nullptr) {
      DeleteObject(bitmap_);  // the menu is gone when the Explorer releases the object
    }
  }

  void* extensionInterface(REFIID iid) override {
    if (IsEqualIID(iid, IID_IShellExtInit)) {
      return static_cast<IShellExtInit*>(this);
    }
    if (IsEqualIID(iid, IID_IContextMenu)) {
      return static_cast<IContextMenu*>(this);
    }
    return nullptr;
  }

  const ContextMenuSettings& settings_;
  std::string selectedPath_;
  HBITMAP bitmap_ = nullptr;
};

}  // namespace

HRESULT createContextMenuExtension(const ContextMenuSettings& settings, REFIID iid,
                                   void** object) {
  return createComObject<ContextMenuExtension>(iid, object, settings);
}

}  // namespace tessaly::shell
