// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the checks of the installed window (wine_checks.sh):
// what a user's Start menu and Control Panel do, and what a screen reader
// reads, as a console program.
//   window_check run SHORTCUT
//     starts the shortcut's program with the shortcut's arguments in its
//     working folder, as the Start menu does; prints "target <program>",
//     "folder <folder>" and "started <process id>" at once, then waits for
//     the program to end and prints "exit code <n>".
//   window_check read PROCESS
//     for each visible top-level window of the process, "window|<title>|<client
//     width>x<height>", then each element that UI Automation shows in it,
//     "element|<automation id>|<name>|<value>|<width>x<height>".
//   window_check broadcast
//     tells every top-level window that the regional settings changed, as
//     Control Panel does (WM_SETTINGCHANGE with "intl").
// Texts are printed in UTF-8, one a line. Exit code 0, or 1 with a message on
// stderr when something cannot be done.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// UI Automation's client interfaces, as far as this program calls them:
// MinGW 10's headers do not declare them (and its uiautomation.h does not
// compile as C++). Each lists its methods in their order up to the last one
// called, which is all a call through the table needs; the rest are never
// called, so their parameters are left out.
struct IUIAutomationElement : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirst() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAll() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue(int property, VARIANT* value) = 0;
};
struct IUIAutomationTreeWalker : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetParentElement() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFirstChildElement(IUIAutomationElement* element,
                                                         IUIAutomationElement** first) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLastChildElement() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElement(IUIAutomationElement* element,
                                                          IUIAutomationElement** next) = 0;
};
struct IUIAutomation : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CompareElements() = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElement() = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND window, IUIAutomationElement** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPoint() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElement() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker(IUIAutomationTreeWalker** walker) = 0;
};
const CLSID kCUIAutomation = {0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};
const CLSID kCUIAutomation8 = {0xe22ad333, 0xb25f, 0x460c, {0x83, 0xd0, 0x05, 0x81, 0x10, 0x73, 0x95, 0xc9}};
const IID kIUIAutomation = {0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr int kBoundingRectangle = 30001, kName = 30005, kAutomationId = 30011, kValue = 30045;

std::string Utf8(const wchar_t* text, int length = -1) {
  if (text == nullptr) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  if (length < 0 && !out.empty()) out.pop_back();  // the NUL
  return out;
}

// A line of text as it goes between the '|' separators: a '|' or a line end
// inside it would split it.
std::string Field(const std::string& text) {
  std::string out;
  for (const char c : text) out += (c == '|' || c == '\n' || c == '\r') ? ' ' : c;
  return out;
}

int Fail(const char* what, HRESULT code = S_OK) {
  std::fprintf(stderr, "window_check: %s", what);
  if (code != S_OK) std::fprintf(stderr, " (0x%08lx)", static_cast<unsigned long>(code));
  std::fprintf(stderr, "\n");
  return 1;
}

template <typename T>
struct Com {
  T* p = nullptr;
  Com() = default;
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  ~Com() {
    if (p) p->Release();
  }
  T** operator&() { return &p; }
  T* operator->() const { return p; }
};

int Run(const wchar_t* shortcut) {
  Com<IShellLinkW> link;
  HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link));
  if (FAILED(hr)) return Fail("no shell link object", hr);
  Com<IPersistFile> file;
  hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (FAILED(hr) || FAILED(hr = file->Load(shortcut, STGM_READ))) return Fail("cannot read the shortcut", hr);
  wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {}, arguments[1024] = {};
  if (FAILED(hr = link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH))) return Fail("no target", hr);
  link->GetWorkingDirectory(folder, MAX_PATH);
  link->GetArguments(arguments, 1024);
  std::printf("target %s\nfolder %s\n", Utf8(target).c_str(), Utf8(folder).c_str());

  std::wstring command = L"\"" + std::wstring(target) + L"\"";
  if (*arguments) command += L" " + std::wstring(arguments);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(target, command.data(), nullptr, nullptr, FALSE, 0, nullptr, *folder ? folder : nullptr,
                      &startup, &process)) {
    return Fail("cannot start the target", HRESULT_FROM_WIN32(GetLastError()));
  }
  std::printf("started %lu\n", process.dwProcessId);
  std::fflush(stdout);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  std::printf("exit code %lu\n", code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

// A property's text; empty where the element has none.
std::string Text(IUIAutomationElement& element, int property) {
  VARIANT value;
  VariantInit(&value);
  std::string text;
  if (SUCCEEDED(element.GetCurrentPropertyValue(property, &value)) && value.vt == VT_BSTR) {
    text = Field(Utf8(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal))));
  }
  VariantClear(&value);
  return text;
}

// The element's width x height on screen ("0x0" when it has none).
std::string Size(IUIAutomationElement& element) {
  VARIANT value;
  VariantInit(&value);
  double box[4] = {};  // left, top, width, height
  if (SUCCEEDED(element.GetCurrentPropertyValue(kBoundingRectangle, &value)) &&
      value.vt == (VT_ARRAY | VT_R8) && value.parray->rgsabound[0].cElements == 4) {
    std::memcpy(box, value.parray->pvData, sizeof box);
  }
  VariantClear(&value);
  char size[64];
  std::snprintf(size, sizeof size, "%.0fx%.0f", box[2], box[3]);
  return size;
}

void PrintElements(IUIAutomationTreeWalker& walker, IUIAutomationElement* parent) {
  IUIAutomationElement* child = nullptr;
  walker.GetFirstChildElement(parent, &child);
  while (child != nullptr) {
    std::printf("element|%s|%s|%s|%s\n", Text(*child, kAutomationId).c_str(), Text(*child, kName).c_str(),
                Text(*child, kValue).c_str(), Size(*child).c_str());
    PrintElements(walker, child);
    IUIAutomationElement* next = nullptr;
    walker.GetNextSiblingElement(child, &next);
    child->Release();
    child = next;
  }
}

// UI Automation's client object, registered or not: a fresh wine prefix
// does not register it, so the library is asked for it directly.
HRESULT CreateAutomation(void** automation) {
  HRESULT hr = E_FAIL;
  for (const CLSID* kind : {&kCUIAutomation8, &kCUIAutomation}) {
    hr = CoCreateInstance(*kind, nullptr, CLSCTX_INPROC_SERVER, kIUIAutomation, automation);
    if (SUCCEEDED(hr)) return hr;
  }
  HMODULE library = LoadLibraryW(L"uiautomationcore.dll");
  using GetClassObject = HRESULT(WINAPI*)(REFCLSID, REFIID, void**);
  const auto getClassObject =
      library ? reinterpret_cast<GetClassObject>(reinterpret_cast<void*>(GetProcAddress(library, "DllGetClassObject"))) : nullptr;
  if (getClassObject == nullptr) return hr;
  for (const CLSID* kind : {&kCUIAutomation8, &kCUIAutomation}) {
    Com<IClassFactory> factory;
    if (SUCCEEDED(hr = getClassObject(*kind, IID_IClassFactory, reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(hr = factory->CreateInstance(nullptr, kIUIAutomation, automation))) {
      return hr;
    }
  }
  return hr;
}

int Read(DWORD processId) {
  std::vector<HWND> windows;
  struct Search {
    DWORD process;
    std::vector<HWND>* found;
  } search{processId, &windows};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == s->process && IsWindowVisible(window)) s->found->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (windows.empty()) return Fail("the process shows no window");

  Com<IUIAutomation> automation;
  HRESULT hr = CreateAutomation(reinterpret_cast<void**>(&automation));
  if (FAILED(hr)) return Fail("no UI Automation", hr);
  Com<IUIAutomationTreeWalker> walker;
  if (FAILED(hr = automation->get_RawViewWalker(&walker))) return Fail("no tree walker", hr);
  for (HWND window : windows) {
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    RECT client = {};
    GetClientRect(window, &client);
    std::printf("window|%s|%ldx%ld\n", Field(Utf8(title)).c_str(), client.right, client.bottom);
    Com<IUIAutomationElement> root;
    if (FAILED(hr = automation->ElementFromHandle(window, &root))) return Fail("no element for the window", hr);
    PrintElements(*walker.p, root.p);
  }
  return 0;
}

int Broadcast() {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                           SMTO_ABORTIFHUNG, 5000, &answer)) {
    return Fail("the broadcast failed", HRESULT_FROM_WIN32(GetLastError()));
  }
  std::printf("broadcast WM_SETTINGCHANGE intl\n");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return Fail("no COM");
  int status = 2;
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"run" && argc == 3) {
    status = Run(argv[2]);
  } else if (command == L"read" && argc == 3) {
    status = Read(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
  } else if (command == L"broadcast" && argc == 2) {
    status = Broadcast();
  } else {
    std::fprintf(stderr, "usage: window_check run SHORTCUT | read PROCESS | broadcast\n");
  }
  std::fflush(stdout);
  CoUninitialize();
  return status;
}
