// Starts a Windows program with USERPROFILE as the test asked for it, which Wine would
// otherwise replace by its own profile folder:
//   launch_with_profile.exe program.exe [arguments...]
// GALLERY_WINE_USERPROFILE holds the value; when it is not set, USERPROFILE is removed. The
// program shares this process's standard handles, and it ends with this process: it runs in a
// job that is closed, and so ended, when this process goes, however that happens.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD launch_failed = 125;

// One argument quoted by the rules CommandLineToArgvW and the C runtime read back.
std::wstring quoted(const std::wstring& argument) {
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(2 * backslashes, L'\\');
    return result + L"\"";
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: launch_with_profile program.exe [arguments...]\n", stderr);
        return launch_failed;
    }
    const DWORD length = GetEnvironmentVariableW(L"GALLERY_WINE_USERPROFILE", nullptr, 0);
    if (length > 0) {
        std::wstring value(length, L'\0');
        value.resize(GetEnvironmentVariableW(L"GALLERY_WINE_USERPROFILE", value.data(), length));
        SetEnvironmentVariableW(L"USERPROFILE", value.c_str());
    } else {
        SetEnvironmentVariableW(L"USERPROFILE", nullptr);
    }
    SetEnvironmentVariableW(L"GALLERY_WINE_USERPROFILE", nullptr);

    std::wstring command_line = quoted(argv[1]);
    for (int i = 2; i < argc; ++i)
        command_line += L" " + quoted(argv[i]);

    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job ||
        !SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        std::fputs("launch_with_profile: cannot make a job\n", stderr);
        return launch_failed;
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(argv[1], command_line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED,
                        nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "launch_with_profile: cannot start %ls (error %lu)\n", argv[1],
                     GetLastError());
        return launch_failed;
    }
    AssignProcessToJobObject(job, process.hProcess);
    ResumeThread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = launch_failed;
    GetExitCodeProcess(process.hProcess, &status);
    return static_cast<int>(status);
}
