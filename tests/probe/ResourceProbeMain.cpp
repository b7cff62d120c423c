// Counts what a running process holds, for the long soak runs of the Windows
// program: its kernel handles, GDI and USER objects, windows and private
// bytes.
//
//   resource-probe.exe NAME
//
// NAME is the file name of the process's image (e.g. orvitel.exe); exactly
// one such process must run. Prints one line and exits 0:
//   pid=N handles=N gdi=N user=N windows=N private=N
// or "none" / "many" with exit status 1. A count the system cannot give is
// printed as "-": Wine has no GetGuiResources and reports no handle count,
// so there the handles are counted from the system's handle list, and the
// windows (the USER objects one can see from outside) stand in for USER.
// Private bytes are the commit charge, which Wine reports as the page-file
// usage only. "types" counts the listed handles by object type (sorted by
// name; "-" when there is no list), so that a handle that appears in a long
// run can be named.

// clang-format off
#include <windows.h>
#include <psapi.h>     // needs windows.h before it
#include <tlhelp32.h>  // needs windows.h before it
// clang-format on

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr ULONG kSystemHandleInformation = 16;
constexpr ULONG kObjectTypeInformation = 2;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004L);
constexpr size_t kLargestHandleList = size_t{64} << 20;

// The layout the system's handle list has had since Windows NT.
struct HandleEntry {
  ULONG ownerPid;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  PVOID object;
  ULONG access;
};
struct HandleList {
  ULONG count;
  HandleEntry entries[1];
};
using QuerySystem = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
using QueryObject = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

// The start of what the system answers for an object's type: its name.
struct TypeName {
  USHORT length;
  USHORT maximumLength;
  PWSTR buffer;
};

template <typename Function>
Function NtFunction(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), name)));
}

std::vector<DWORD> ProcessesNamed(const char* name) {
  std::vector<DWORD> found;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (_stricmp(entry.szExeFile, name) == 0) found.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return found;
}

struct ListedHandles {
  long count = -1;  // -1: the system gives no list
  std::map<std::string, long> byType;
};

// The type of another process's handle, by a copy of it; "?" when it cannot
// be copied (some kinds of handle cannot).
std::string TypeOf(HANDLE owner, USHORT value) {
  static const auto query = NtFunction<QueryObject>("NtQueryObject");
  HANDLE copy = nullptr;
  if (query == nullptr ||
      !DuplicateHandle(owner, reinterpret_cast<HANDLE>(uintptr_t{value}), GetCurrentProcess(),
                       &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
    return "?";
  alignas(8) char answer[1024] = {};
  const LONG status = query(copy, kObjectTypeInformation, answer, sizeof(answer), nullptr);
  CloseHandle(copy);
  if (status != 0) return "?";
  const auto* name = reinterpret_cast<const TypeName*>(answer);
  std::string text;
  for (USHORT i = 0; name->buffer != nullptr && i < name->length / 2; ++i)
    text +=
        name->buffer[i] < 0x80 && name->buffer[i] > 0x20 ? static_cast<char>(name->buffer[i]) : '_';
  return text.empty() ? "?" : text;
}

// Handles owned by pid in the system's handle list, by type.
ListedHandles HandlesListed(DWORD pid, HANDLE owner) {
  ListedHandles listed;
  const auto query = NtFunction<QuerySystem>("NtQuerySystemInformation");
  if (query == nullptr) return listed;
  std::vector<char> buffer(size_t{1} << 16);
  LONG status = 0;
  while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                         nullptr)) == kInfoLengthMismatch &&
         buffer.size() < kLargestHandleList)
    buffer.resize(buffer.size() * 2);
  if (status != 0) return listed;
  const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
  const size_t fits = (buffer.size() - offsetof(HandleList, entries)) / sizeof(HandleEntry);
  listed.count = 0;
  for (size_t i = 0; i < list->count && i < fits; ++i) {
    if (list->entries[i].ownerPid != pid) continue;
    ++listed.count;
    ++listed.byType[TypeOf(owner, list->entries[i].value)];
  }
  return listed;
}

std::string TypeCounts(const ListedHandles& listed) {
  if (listed.count < 0) return "-";
  std::string text;
  for (const auto& [name, count] : listed.byType)
    text += (text.empty() ? "" : ",") + name + ":" + std::to_string(count);
  return text.empty() ? "-" : text;
}

struct WindowCount {
  DWORD pid;
  long count;
};

BOOL CALLBACK CountWindow(HWND window, LPARAM context) {
  auto* counting = reinterpret_cast<WindowCount*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != counting->pid) return TRUE;
  ++counting->count;
  EnumChildWindows(window, CountWindow, context);
  return TRUE;
}

std::string Count(long value) { return value < 0 ? "-" : std::to_string(value); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: resource-probe NAME\n");
    return 2;
  }
  const std::vector<DWORD> pids = ProcessesNamed(argv[1]);
  if (pids.size() != 1) {
    std::printf("%s\n", pids.empty() ? "none" : "many");
    return 1;
  }
  const DWORD pid = pids.front();
  HANDLE process =
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | PROCESS_DUP_HANDLE, FALSE, pid);
  if (process == nullptr) {
    std::printf("none\n");
    return 1;
  }
  DWORD reported = 0;
  const ListedHandles listed = HandlesListed(pid, process);
  long handles = GetProcessHandleCount(process, &reported) && reported != 0
                     ? static_cast<long>(reported)
                     : listed.count;
  SetLastError(ERROR_SUCCESS);
  const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
  const bool gdiKnown = gdi != 0 || GetLastError() == ERROR_SUCCESS;
  SetLastError(ERROR_SUCCESS);
  const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
  const bool userKnown = user != 0 || GetLastError() == ERROR_SUCCESS;
  WindowCount windows{pid, 0};
  EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&windows));
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof(memory);
  const bool memoryKnown = GetProcessMemoryInfo(
      process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory));
  CloseHandle(process);
  std::printf("pid=%lu handles=%s gdi=%s user=%s windows=%ld private=%s types=%s\n",
              static_cast<unsigned long>(pid), Count(handles).c_str(),
              Count(gdiKnown ? static_cast<long>(gdi) : -1).c_str(),
              Count(userKnown ? static_cast<long>(user) : -1).c_str(), windows.count,
              memoryKnown ? std::to_string(memory.PagefileUsage).c_str() : "-",
              TypeCounts(listed).c_str());
  return 0;
}
