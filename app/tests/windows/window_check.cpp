// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows side of the checks of the installed window (wine_checks.sh):
// what a user's Start menu and Control Panel do, and what the window manager
// knows of the program's windows, as a console program.
//   window_check run SHORTCUT
//     starts the shortcut's program with the shortcut's arguments in its
//     working folder, as the Start menu does; prints "target <program>",
//     "folder <folder>" and "started <process id>" at once, then waits for
//     the program to end and prints "exit code <n>".
//   window_check read PROCESS
//     for each visible top-level window of the process (the main window, a
//     box it shows), "window|<title>|<client width>x<height>". The texts
//     inside are Qt's own drawing, not Windows controls: the checks copy them
//     with Ctrl+C instead (wine 8's UI Automation cannot walk the window).
//   window_check broadcast
//     tells every top-level window that the regional settings changed, as
//     Control Panel does (WM_SETTINGCHANGE with "intl").
//   window_check record FILE ARGUMENT...
//     a stand-in for the program a document type is associated with: writes
//     to FILE "argument <argument>" for each argument it was given, then
//     "QT_QPA_PLATFORM <value>" ("(unset)" when there is none), to show
//     what a program the window starts is handed and inherits.
// Texts are printed in UTF-8, one a line. Exit code 0, or 1 with a message on
// stderr when something cannot be done.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  if (!out.empty()) out.pop_back();  // the NUL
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
  for (HWND window : windows) {
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    RECT client = {};
    GetClientRect(window, &client);
    std::printf("window|%s|%ldx%ld\n", Field(Utf8(title)).c_str(), client.right, client.bottom);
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

int Record(const wchar_t* file, int count, wchar_t** arguments) {
  FILE* out = _wfopen(file, L"w");
  if (out == nullptr) return Fail("cannot write the record");
  for (int i = 0; i < count; ++i) std::fprintf(out, "argument %s\n", Utf8(arguments[i]).c_str());
  const wchar_t* platform = _wgetenv(L"QT_QPA_PLATFORM");
  std::fprintf(out, "QT_QPA_PLATFORM %s\n", platform != nullptr ? Utf8(platform).c_str() : "(unset)");
  return std::fclose(out) == 0 ? 0 : Fail("cannot write the record");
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
  } else if (command == L"record" && argc >= 3) {
    status = Record(argv[2], argc - 3, argv + 3);
  } else {
    std::fprintf(stderr, "usage: window_check run SHORTCUT | read PROCESS | broadcast | record FILE ARGUMENT...\n");
  }
  std::fflush(stdout);
  CoUninitialize();
  return status;
}
