// SPDX-License-Identifier: GPL-3.0-or-later
// The browser control in the pane's window: creation, in-place activation, loading the
// page resource, and the few page changes the list makes through the document.
#include "finder/win/browserview.h"

#include <ocidl.h>

#include <cstdio>

#include "finder/win/browsersite.h"
#include "finder/win/navigationsink.h"

using Microsoft::WRL::ComPtr;

namespace tessaly {
namespace {

// Hosts the web browser control in a child window and edits the loaded page through its document.
// `create` registers the class, makes the window and calls `host`, which activates the control and
// subscribes to its events; `navigate` then starts loading a page resource. The item and notice
// methods work on the page elements "inner" and "notice", so they need a loaded page and otherwise
// do nothing or return false. The window procedure finds the view through the window's user data,
// keeps the control at the window's size and runs posted tasks.
constexpr wchar_t kWindowClass[] = L"TessalyBrowserPane";
constexpr UINT kRunTasks = WM_APP + 1;

// Registers the class once per process. A later pane finds it already there and returns early, as
// a second registration under the same name would fail.
bool registerWindowClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  HINSTANCE module = GetModuleHandleW(nullptr);
  if (GetClassInfoExW(module, kWindowClass, &windowClass)) {
    return true;
  }
  // The query above may have touched the structure, so it is cleared before the real values go in.
  windowClass = WNDCLASSEXW{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = module;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // The system expects a colour index plus one here, so that index 0 can be told from "no brush".
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kWindowClass;
  return RegisterClassExW(&windowClass) != 0;
}

// Joins a step and its result code, for example "step (HRESULT 0x80004005)" for E_FAIL. A text
// longer than 159 characters is cut, not overrun.
std::string failure(const char* step, HRESULT outcome) {
  char text[160];
  std::snprintf(text, sizeof text, "%s (HRESULT 0x%08lx)", step,
                static_cast<unsigned long>(outcome));
  return text;
}

// Owns one BSTR for the length of a scope, as the browser's methods take BSTRs and leave freeing
// an input string to the caller. Copying is deleted because two owners would free the same string
// twice.
class ScopedBstr {
 public:
  explicit ScopedBstr(const wchar_t* text) : value_(SysAllocString(text)) {}
  explicit ScopedBstr(const std::wstring& text)
      : value_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~ScopedBstr() { SysFreeString(value_); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  BSTR get() const { return value_; }

 private:
  BSTR value_;
};

}  // namespace

// Returns a view only when window and control are both up. On failure `error` gets the reason, if
// the caller wants it, and the destructor of the local `view` takes down whatever had been made.
std::unique_ptr<BrowserView> BrowserView::create(HWND parent, int controlId,
                                                 const RECT& bounds, std::string* error) {
  std::string reason;
  std::unique_ptr<BrowserView> view(new BrowserView());
  if (!registerWindowClass(&BrowserView::windowProcedure)) {
    reason = failure("the pane's window class cannot be registered",
                     HRESULT_FROM_WIN32(GetLastError()));
  } else {
    // Bounds are edges, but the call takes a size: left 10 and right 310 give a width of 300. For
    // a child window the menu argument carries the control's id.
    view->window_ = CreateWindowExW(
        0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP,
        bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)),
        GetModuleHandleW(nullptr), nullptr);
    if (view->window_ == nullptr) {
      reason = failure("the pane's window cannot be created",
                       HRESULT_FROM_WIN32(GetLastError()));
    } else {
      // Set before `host`, so that messages arriving during activation find the view. Messages
      // sent while the window was being created found null and got default handling.
      SetWindowLongPtrW(view->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view.get()));
      if (view->host(&reason)) {
        return view;
      }
    }
  }
  if (error != nullptr) {
    *error = reason;
  }
  return nullptr;
}

// Order matters: the control gets its site before it is activated, because activation asks the
// site for window and frame. An early return leaves members partly set, and the destructor checks
// each one for that reason.
bool BrowserView::host(std::string* error) {
  // The site starts with one reference, which this view holds until its destructor releases it.
  // The external object comes later through setExternal.
  site_ = new BrowserSite(window_, nullptr);
  HRESULT outcome =
      CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                       reinterpret_cast<void**>(control_.GetAddressOf()));
  if (FAILED(outcome)) {
    *error = failure("the browser control cannot be created", outcome);
    return false;
  }
  outcome = control_->SetClientSite(static_cast<IOleClientSite*>(site_));
  if (FAILED(outcome)) {
    *error = failure("the browser control refuses the container site", outcome);
    return false;
  }
  RECT area;
  GetClientRect(window_, &area);
  outcome = control_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr,
                             static_cast<IOleClientSite*>(site_), 0, window_, &area);
  if (FAILED(outcome)) {
    *error = failure("the browser control cannot be activated in the pane", outcome);
    return false;
  }
  outcome = control_.As(&browser_);
  if (FAILED(outcome)) {
    *error = failure("the control offers no browser interface", outcome);
    return false;
  }
  // A list pane is no browser of its own: not found by name by other programs, no
  // files dropped onto it, no address bar, nothing fetched from the network.
  browser_->put_RegisterAsBrowser(VARIANT_FALSE);
  browser_->put_RegisterAsDropTarget(VARIANT_FALSE);
  browser_->put_AddressBar(VARIANT_FALSE);
  browser_->put_Offline(VARIANT_TRUE);

  // The callbacks capture this view, so the sink must be detached before the view goes.
  // `openLink_` is tested at each call because the opener is set only after `create` has returned.
  sink_ = new NavigationSink(
      [this](const std::wstring& address) {
        if (openLink_) {
          openLink_(address);
        }
      },
      [this] { loadFailed_ = true; });
  ComPtr<IConnectionPointContainer> points;
  ComPtr<IConnectionPoint> point;
  // Each step runs only if the one before succeeded, and `outcome` keeps the code of the step that
  // failed. A successful Advise fills the cookie that the destructor needs to unsubscribe.
  if (FAILED(outcome = browser_.As(&points)) ||
      FAILED(outcome = points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point)) ||
      FAILED(outcome = point->Advise(static_cast<IDispatch*>(sink_), &sinkCookie_))) {
    *error = failure("the browser control's navigation events cannot be watched", outcome);
    return false;
  }
  return true;
}

// Takes things down in reverse: events first, then the control, the site and the window. The
// browser may hold its own references to sink and site, so both are cut off from this view's
// objects before being released.
BrowserView::~BrowserView() {
  if (sink_ != nullptr) {
    sink_->detach();
    ComPtr<IConnectionPointContainer> points;
    ComPtr<IConnectionPoint> point;
    // A zero cookie means that Advise never succeeded, so there is no subscription to end.
    if (sinkCookie_ != 0 && browser_ && SUCCEEDED(browser_.As(&points)) &&
        SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &point))) {
      point->Unadvise(sinkCookie_);
    }
    sink_->Release();
  }
  if (site_ != nullptr) {
    site_->setExternal(nullptr);
  }
  browser_.Reset();
  if (control_) {
    // The control is closed while it still has its site, which it may call during deactivation;
    // only then is the site taken away.
    control_->Close(OLECLOSE_NOSAVE);
    control_->SetClientSite(nullptr);
    control_.Reset();
  }
  if (site_ != nullptr) {
    site_->Release();
  }
  if (window_ != nullptr) {
    // Cleared first, because DestroyWindow sends messages to the window procedure, which must not
    // reach a view that is half gone.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void BrowserView::setExternal(IDispatch* external) {
  if (site_ != nullptr) {
    site_->setExternal(external);
  }
}

// Queues the task and returns before it has run; it runs when the thread next dispatches the
// window's message. False means that the message could not be posted.
bool BrowserView::post(std::function<void()> task) {
  tasks_.push_back(std::move(task));
  return PostMessageW(window_, kRunTasks, 0, 0) != 0;
}

LRESULT CALLBACK BrowserView::windowProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  auto* view = reinterpret_cast<BrowserView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (view != nullptr) {
    // A size message can come before the control exists, hence the second test. It still goes on
    // to the default procedure below.
    if (message == WM_SIZE && view->control_) {
      ComPtr<IOleInPlaceObject> inPlace;
      if (SUCCEEDED(view->control_.As(&inPlace))) {
        RECT area;
        GetClientRect(window, &area);
        inPlace->SetObjectRects(&area, &area);
      }
    } else if (message == kRunTasks) {
      std::vector<std::function<void()>> tasks;
      // Swapping empties the queue before any task runs, so a task may post another without
      // disturbing this loop. One message runs all waiting tasks, and a later message may then
      // find none.
      tasks.swap(view->tasks_);
      for (auto& task : tasks) {
        task();
      }
      return 0;
    }
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// True means only that loading has started; a failure after that shows up in `loadFailed_`.
bool BrowserView::navigate(int resourceNumber) {
  // The page is an HTML resource (type 23) of the program itself; without it the
  // browser would only show its own error page.
  if (!browser_ || FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceNumber),
                                 MAKEINTRESOURCEW(23)) == nullptr) {
    return false;
  }
  wchar_t program[MAX_PATH * 2];
  DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH * 2);
  // A result equal to the buffer size means that the path was cut, and a cut path would name the
  // wrong module.
  if (length == 0 || length >= MAX_PATH * 2) {
    return false;
  }
  wchar_t address[MAX_PATH * 2 + 32];
  std::swprintf(address, sizeof address / sizeof address[0], L"res://%ls/%d", program,
                resourceNumber);
  // Cleared before the call, so that an earlier page's failure does not count against this one.
  loadFailed_ = false;
  ScopedBstr url(address);
  VARIANT empty;
  VariantInit(&empty);
  return SUCCEEDED(browser_->Navigate(url.get(), &empty, &empty, &empty, &empty));
}

// Null when there is no browser, no document yet or a document that is not HTML; callers must test
// the result.
ComPtr<IHTMLDocument2> BrowserView::document() const {
  ComPtr<IDispatch> dispatch;
  ComPtr<IHTMLDocument2> document;
  if (browser_ && SUCCEEDED(browser_->get_Document(&dispatch)) && dispatch) {
    dispatch.As(&document);
  }
  return document;
}

// Looks the id up in the collection of all the page's elements. Position 0 picks the first match
// if several share the name, and no match gives null.
ComPtr<IHTMLElement> BrowserView::elementById(const wchar_t* id) const {
  ComPtr<IHTMLElement> element;
  ComPtr<IHTMLDocument2> page = document();
  ComPtr<IHTMLElementCollection> all;
  if (!page || FAILED(page->get_all(&all)) || !all) {
    return element;
  }
  VARIANT name;
  VariantInit(&name);
  name.vt = VT_BSTR;
  name.bstrVal = SysAllocString(id);
  VARIANT position;
  VariantInit(&position);
  position.vt = VT_I4;
  position.lVal = 0;
  ComPtr<IDispatch> found;
  if (SUCCEEDED(all->item(name, position, &found)) && found) {
    found.As(&element);
  }
  // Frees the string allocated for the lookup.
  VariantClear(&name);
  return element;
}

// Items are the element children of "inner", counted from 0. An index without a child gives null,
// which the callers turn into false.
ComPtr<IHTMLElement> BrowserView::item(int index) const {
  ComPtr<IHTMLElement> element;
  ComPtr<IHTMLElement> inner = elementById(L"inner");
  ComPtr<IDispatch> childrenDispatch;
  ComPtr<IHTMLElementCollection> children;
  if (!inner || FAILED(inner->get_children(&childrenDispatch)) || !childrenDispatch ||
      FAILED(childrenDispatch.As(&children))) {
    return element;
  }
  VARIANT position;
  VariantInit(&position);
  position.vt = VT_I4;
  position.lVal = index;
  VARIANT none;
  VariantInit(&none);
  ComPtr<IDispatch> found;
  if (SUCCEEDED(children->item(position, none, &found)) && found) {
    found.As(&element);
  }
  return element;
}

// Adds the markup after the last child and leaves the existing elements in place, so their indexes
// and classes stay. The markup should hold one outer element: two would take two indexes.
bool BrowserView::appendItem(const std::wstring& html) {
  ComPtr<IHTMLElement> inner = elementById(L"inner");
  if (!inner) {
    return false;
  }
  ScopedBstr where(L"beforeEnd");
  ScopedBstr markup(html);
  return SUCCEEDED(inner->insertAdjacentHTML(where.get(), markup.get()));
}

void BrowserView::clearItems() {
  ScopedBstr empty(L"");
  if (ComPtr<IHTMLElement> inner = elementById(L"inner")) {
    inner->put_innerHTML(empty.get());
  }
  if (ComPtr<IHTMLElement> notice = elementById(L"notice")) {
    // Set as text, not markup, so characters such as "<" in a notice appear as written.
    notice->put_innerText(empty.get());
  }
}

void BrowserView::setNotice(const std::wstring& text) {
  if (ComPtr<IHTMLElement> notice = elementById(L"notice")) {
    ScopedBstr value(text);
    notice->put_innerText(value.get());
  }
}

bool BrowserView::setItemClass(int index, const std::wstring& className) {
  ComPtr<IHTMLElement> element = item(index);
  if (!element) {
    return false;
  }
  ScopedBstr value(className);
  return SUCCEEDED(element->put_className(value.get()));
}

// Returns false when the page, the item or the function is absent or the call fails; the
// function's own return value is dropped.
bool BrowserView::callItemFunction(const std::wstring& name, int index) {
  ComPtr<IHTMLDocument2> page = document();
  ComPtr<IHTMLElement> element = item(index);
  if (!page || !element) {
    return false;
  }
  // The page stored its functions as expando properties of the document: read the
  // property, then call the function object it holds with the element.
  std::wstring nameCopy = name;
  // The call takes a pointer to writable characters, which the const `name` cannot supply.
  LPOLESTR names[] = {nameCopy.data()};
  DISPID id = DISPID_UNKNOWN;
  if (FAILED(page->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) {
    return false;
  }
  DISPPARAMS noArguments{};
  VARIANT function;
  VariantInit(&function);
  if (FAILED(page->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                          &noArguments, &function, nullptr, nullptr)) ||
      function.vt != VT_DISPATCH || function.pdispVal == nullptr) {
    VariantClear(&function);
    return false;
  }
  ComPtr<IDispatch> elementDispatch;
  element.As(&elementDispatch);
  VARIANT argument;
  VariantInit(&argument);
  argument.vt = VT_DISPATCH;
  // Borrowed from `elementDispatch`, which releases it. Clearing `argument` as well would release
  // the element twice.
  argument.pdispVal = elementDispatch.Get();
  DISPPARAMS arguments{&argument, nullptr, 1, 0};
  HRESULT outcome = function.pdispVal->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
                                              DISPATCH_METHOD, &arguments, nullptr, nullptr,
                                              nullptr);
  // Releases the function object, so it has to come after the call.
  VariantClear(&function);
  return SUCCEEDED(outcome);
}

}  // namespace tessaly
