// Reads back, as Windows does, what a program's file shows of itself: the strings of its
// version information and the sizes of its icon. Usage: exe_resources.exe PROGRAM. Writes
//
//   ProductName: ...
//   ProductVersion: ...
//   FileVersion: ... (a.b.c.d, the number the system compares)
//   LegalCopyright: ...
//   OriginalFilename: ...
//   Icon: 16x16 32x32 ...
//
// and exits with 1 when the program has no version information or no icon that loads.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The header of an icon group, then its entries, as a resource file holds them.
#pragma pack(push, 2)
struct GroupEntry {
  BYTE width;  // 0 for 256
  BYTE height;
  BYTE colours;
  BYTE reserved;
  WORD planes;
  WORD bitCount;
  DWORD bytes;
  WORD id;  // of the icon resource with the pixels
};
struct GroupHeader {
  WORD reserved;
  WORD type;
  WORD count;
};
#pragma pack(pop)

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

bool ShowVersion(const wchar_t* program) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
  if (size == 0) return false;
  std::vector<char> info(size);
  if (!GetFileVersionInfoW(program, 0, size, info.data())) return false;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
    return false;
  }
  for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"FileVersion", L"LegalCopyright",
                              L"OriginalFilename"}) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t* value = nullptr;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length)) {
      return false;
    }
    std::printf("%s: %s", Utf8(name).c_str(), Utf8(value).c_str());
    if (std::wstring(name) == L"FileVersion") {
      const auto part = [](DWORD word) { return static_cast<unsigned>(word); };
      std::printf(" (%u.%u.%u.%u)", part(HIWORD(fixed->dwFileVersionMS)),
                  part(LOWORD(fixed->dwFileVersionMS)), part(HIWORD(fixed->dwFileVersionLS)),
                  part(LOWORD(fixed->dwFileVersionLS)));
    }
    std::printf("\n");
  }
  return true;
}

BOOL CALLBACK FirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<LPWSTR*>(found) = name;
  return FALSE;
}

// Every image of the program's first icon that the system can make an icon of.
bool ShowIcon(const wchar_t* program) {
  HMODULE module = LoadLibraryExW(program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) return false;
  LPWSTR name = nullptr;
  EnumResourceNamesW(module, RT_GROUP_ICON, FirstName, reinterpret_cast<LONG_PTR>(&name));
  HRSRC group = name != nullptr ? FindResourceW(module, name, RT_GROUP_ICON) : nullptr;
  const auto* header =
      group != nullptr ? static_cast<const GroupHeader*>(LockResource(LoadResource(module, group)))
                       : nullptr;
  if (header == nullptr || header->count == 0) return false;
  const auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
  std::printf("Icon:");
  for (WORD i = 0; i < header->count; ++i) {
    HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(entries[i].id), RT_ICON);
    if (image == nullptr) return false;
    auto* bits = static_cast<BYTE*>(LockResource(LoadResource(module, image)));
    HICON icon = CreateIconFromResourceEx(bits, SizeofResource(module, image), TRUE, 0x00030000, 0,
                                          0, LR_DEFAULTCOLOR);
    if (icon == nullptr) return false;
    DestroyIcon(icon);
    std::printf(" %dx%d", entries[i].width == 0 ? 256 : entries[i].width,
                entries[i].height == 0 ? 256 : entries[i].height);
  }
  std::printf("\n");
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: exe_resources.exe PROGRAM\n", stderr);
    return 2;
  }
  if (!ShowVersion(argv[1])) {
    std::fputs("no version information\n", stderr);
    return 1;
  }
  if (!ShowIcon(argv[1])) {
    std::fputs("no icon\n", stderr);
    return 1;
  }
  return 0;
}
