// MSVC calls _wgetenv unsafe for its pointer into the environment; it is read once here,
// before anything could change the environment.
#ifndef _CRT_SECURE_NO_WARNINGS
#define _CRT_SECURE_NO_WARNINGS
#endif

#include "service/platform.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace gallery {

namespace {

std::system_error last_error(const char* operation) {
    return std::system_error(static_cast<int>(GetLastError()), std::system_category(), operation);
}

// Windows resolves these names to devices in any folder and with any extension.
constexpr std::wstring_view device_names[] = {
    L"CON",       L"PRN",       L"AUX",       L"NUL",      L"CONIN$", L"CONOUT$",   L"COM0",
    L"COM1",      L"COM2",      L"COM3",      L"COM4",     L"COM5",   L"COM6",      L"COM7",
    L"COM8",      L"COM9",      L"LPT0",      L"LPT1",     L"LPT2",   L"LPT3",      L"LPT4",
    L"LPT5",      L"LPT6",      L"LPT7",      L"LPT8",     L"LPT9",   L"COM\u00b9", L"COM\u00b2",
    L"COM\u00b3", L"LPT\u00b9", L"LPT\u00b2", L"LPT\u00b3"};

bool same_text_ignoring_case(std::wstring_view a, std::wstring_view b) {
    // Ordinal, with the system's simple upper-case mapping: the comparison NTFS makes, and
    // never the looser linguistic one.
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool is_device_name(std::wstring_view name) {
    // "CON.txt" and "CON .txt" name the console too: what counts is the part before the first
    // dot, trailing spaces dropped.
    auto stem = name.substr(0, name.find(L'.'));
    while (!stem.empty() && stem.back() == L' ')
        stem.remove_suffix(1);
    for (const auto device : device_names)
        if (same_text_ignoring_case(stem, device))
            return true;
    return false;
}

} // namespace

std::optional<std::filesystem::path> profile_folder() {
    if (const wchar_t* value = _wgetenv(L"USERPROFILE"))
        return std::filesystem::path(value);
    return std::nullopt;
}

std::filesystem::path path_from_message(std::string_view text) {
    if (text.empty())
        return {};
    // WebSocket text is valid UTF-8 already; were it not, a replaced character could name
    // another folder, so a bad sequence fails the request instead.
    const int size = static_cast<int>(text.size());
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length == 0)
        throw last_error("a request that is not UTF-8");
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return std::filesystem::path(std::move(wide));
}

std::filesystem::path full_path(const std::filesystem::path& p) {
    // GetFullPathNameW directly: std::filesystem::absolute hands an absolute path back as it
    // is and misreads the \\?\ prefix, where the system itself resolves both.
    const wchar_t* relative = p.empty() ? L"." : p.c_str();
    std::wstring absolute(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(relative, static_cast<DWORD>(absolute.size()),
                                              absolute.data(), nullptr);
        if (length == 0)
            throw last_error("GetFullPathNameW");
        if (length < absolute.size()) {
            absolute.resize(length);
            return std::filesystem::path(std::move(absolute));
        }
        absolute.resize(length);
    }
}

bool same_name(const std::filesystem::path& a, const std::filesystem::path& b) {
    return same_text_ignoring_case(a.native(), b.native());
}

bool is_ordinary_root(const std::filesystem::path& absolute) {
    const std::wstring_view text = absolute.native();
    const auto is_separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
    // \\?\ and \\.\ (and the NT form \??\) hand the rest of the path to the system unparsed.
    return !(text.size() >= 4 && is_separator(text[0]) &&
             (is_separator(text[1]) || text[1] == L'?') && (text[2] == L'?' || text[2] == L'.') &&
             is_separator(text[3]));
}

bool names_what_it_reads(const std::filesystem::path& component) {
    const std::wstring_view name = component.native();
    if (name.empty() || name == L"." || name == L"..")
        return true;
    return name.back() != L'.' && name.back() != L' ' && name.find(L':') == name.npos &&
           !is_device_name(name);
}

void prepare_acceptor(boost::asio::ip::tcp::acceptor& acceptor, boost::system::error_code& error) {
    const BOOL exclusive = TRUE;
    if (setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                   reinterpret_cast<const char*>(&exclusive), sizeof exclusive) == SOCKET_ERROR)
        error.assign(WSAGetLastError(), boost::system::system_category());
}

void prepare_console() {
    // A console shows the echo, which is UTF-8, only in the UTF-8 code page; a pipe or a file
    // takes the bytes as they are.
    if (output_is_terminal())
        SetConsoleOutputCP(CP_UTF8);
    // A click into a console in QuickEdit mode starts a selection, and every write to the
    // console waits until it ends. QuickEdit belongs to the console's input; without
    // ENABLE_EXTENDED_FLAGS the console would leave it as it is. The other flags stay as the
    // user has them.
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode))
        SetConsoleMode(input, (mode & ~DWORD{ENABLE_QUICK_EDIT_MODE}) | ENABLE_EXTENDED_FLAGS);
}

bool output_is_terminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

void write_line(std::string_view text) {
    // Straight to the handle: the C runtime's text mode would turn each line feed inside the
    // message into CR LF.
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    std::string line(text);
    line += "\r\n";
    DWORD written = 0;
    WriteFile(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void open_companion_page() {
    // Some shell handlers are COM objects and expect an apartment on the calling thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // The bare name with the verb open: the shell finds the default application by the file
    // association, and no command interpreter ever parses the name. The working directory is
    // named as the folder to look in, since the shell would otherwise try the program's own
    // folder first. The outcome is ignored.
    std::error_code no_directory;
    const auto working_directory = std::filesystem::current_path(no_directory);
    ShellExecuteW(nullptr, L"open", L"index.html", nullptr,
                  no_directory ? nullptr : working_directory.c_str(), SW_SHOWNORMAL);
    if (SUCCEEDED(com))
        CoUninitialize();
}

} // namespace gallery
