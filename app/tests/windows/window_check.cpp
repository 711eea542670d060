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
#include <type_traits>
#include <vector>

namespace {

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

// UI Automation's node functions, which wine 8 has (its COM client object
// it has not). MinGW 10's headers do not declare them, nor is there an
// import library: the declarations follow Windows' UIAutomationCoreApi.h,
// and the functions are looked up in uiautomationcore.dll.
DECLARE_HANDLE(HUIANODE);
enum UiaConditionType { kConditionTrue = 0 };
struct UiaCondition {
  UiaConditionType type;
};
enum UiaTreeScope { kTreeScopeElement = 1 };
enum UiaElementMode { kElementModeFull = 1 };
struct UiaCacheRequest {
  UiaCondition* viewCondition;
  UiaTreeScope scope;
  int* properties;
  int propertyCount;
  int* patterns;
  int patternCount;
  UiaElementMode elementMode;
};
enum UiaDirection { kNextSibling = 1, kFirstChild = 3 };

struct UiaFunctions {
  HRESULT(WINAPI* nodeFromHandle)(HWND, HUIANODE*) = nullptr;
  HRESULT(WINAPI* navigate)(HUIANODE, UiaDirection, UiaCondition*, UiaCacheRequest*, SAFEARRAY**, BSTR*) = nullptr;
  HRESULT(WINAPI* getPropertyValue)(HUIANODE, int, VARIANT*) = nullptr;
  HRESULT(WINAPI* nodeFromVariant)(VARIANT*, HUIANODE*) = nullptr;
  BOOL(WINAPI* nodeRelease)(HUIANODE) = nullptr;

  bool Load() {
    HMODULE library = LoadLibraryW(L"uiautomationcore.dll");
    if (library == nullptr) return false;
    const auto find = [library](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
          reinterpret_cast<void*>(GetProcAddress(library, name)));
      return function != nullptr;
    };
    return find(nodeFromHandle, "UiaNodeFromHandle") && find(navigate, "UiaNavigate") &&
           find(getPropertyValue, "UiaGetPropertyValue") && find(nodeFromVariant, "UiaHUiaNodeFromVariant") &&
           find(nodeRelease, "UiaNodeRelease");
  }
};
UiaFunctions uia;

// A property's text; empty where the element has none.
std::string Text(HUIANODE node, int property) {
  VARIANT value;
  VariantInit(&value);
  std::string text;
  if (SUCCEEDED(uia.getPropertyValue(node, property, &value)) && value.vt == VT_BSTR) {
    text = Field(Utf8(value.bstrVal, static_cast<int>(SysStringLen(value.bstrVal))));
  }
  VariantClear(&value);
  return text;
}

// The element's width x height on screen ("0x0" when it has none).
std::string Size(HUIANODE node) {
  VARIANT value;
  VariantInit(&value);
  double box[4] = {};  // left, top, width, height
  if (SUCCEEDED(uia.getPropertyValue(node, kBoundingRectangle, &value)) && value.vt == (VT_ARRAY | VT_R8) &&
      value.parray->rgsabound[0].cElements == 4) {
    std::memcpy(box, value.parray->pvData, sizeof box);
  }
  VariantClear(&value);
  char size[64];
  std::snprintf(size, sizeof size, "%.0fx%.0f", box[2], box[3]);
  return size;
}

// The node next to `from` in `direction` (its first child, its next
// sibling), or null.
HUIANODE Next(HUIANODE from, UiaDirection direction) {
  UiaCondition all = {kConditionTrue};
  UiaCacheRequest request = {&all, kTreeScopeElement, nullptr, 0, nullptr, 0, kElementModeFull};
  SAFEARRAY* data = nullptr;
  BSTR tree = nullptr;
  HUIANODE next = nullptr;
  if (SUCCEEDED(uia.navigate(from, direction, &all, &request, &data, &tree)) && data != nullptr) {
    LONG first[2] = {0, 0};
    VARIANT node;
    VariantInit(&node);
    if (SUCCEEDED(SafeArrayGetElement(data, first, &node))) uia.nodeFromVariant(&node, &next);
    VariantClear(&node);
    SafeArrayDestroy(data);
  }
  SysFreeString(tree);
  return next;
}

void PrintElements(HUIANODE parent) {
  for (HUIANODE child = Next(parent, kFirstChild); child != nullptr;) {
    std::printf("element|%s|%s|%s|%s\n", Text(child, kAutomationId).c_str(), Text(child, kName).c_str(),
                Text(child, kValue).c_str(), Size(child).c_str());
    PrintElements(child);
    HUIANODE next = Next(child, kNextSibling);
    uia.nodeRelease(child);
    child = next;
  }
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
  if (!uia.Load()) return Fail("no UI Automation in uiautomationcore.dll");
  for (HWND window : windows) {
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    RECT client = {};
    GetClientRect(window, &client);
    std::printf("window|%s|%ldx%ld\n", Field(Utf8(title)).c_str(), client.right, client.bottom);
    HUIANODE root = nullptr;
    if (FAILED(uia.nodeFromHandle(window, &root)) || root == nullptr) return Fail("no element for the window");
    PrintElements(root);
    uia.nodeRelease(root);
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
