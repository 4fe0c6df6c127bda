// Stand-in for the device application manager in the launcher's end-to-end
// test. Writes the command line it received, and how the C run-time and the
// shell split it into arguments, to the file named by FERNHILL_STANDIN_LOG,
// or to "standin-log.txt" beside itself. The file appears complete at once.

#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

void logPath(char* path, DWORD capacity)
{
    DWORD n = GetEnvironmentVariableA("FERNHILL_STANDIN_LOG", path, capacity);
    if (n > 0 && n < capacity)
        return;
    n = GetModuleFileNameA(nullptr, path, capacity);
    if (n == 0 || n >= capacity) {
        lstrcpynA(path, "standin-log.txt", capacity);
        return;
    }
    while (n > 0 && path[n - 1] != '\\' && path[n - 1] != '/')
        --n;
    lstrcpynA(path + n, "standin-log.txt", capacity - n);
}

}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    char path[MAX_PATH * 2];
    logPath(path, sizeof path);
    // Written under a temporary name and renamed when complete, so a reader
    // waiting for the file never sees half of it.
    char partPath[MAX_PATH * 2 + 8];
    lstrcpynA(partPath, path, sizeof partPath - 8);
    lstrcatA(partPath, ".part");
    FILE* out = fopen(partPath, "wb");
    if (!out)
        return 3;
    fprintf(out, "cmdline=[%s]\n", GetCommandLineA());
    fprintf(out, "crt argc=%d\n", __argc);
    for (int i = 0; i < __argc; ++i)
        fprintf(out, "crt argv[%d]=[%s]\n", i, __argv[i]);

    int count = 0;
    LPWSTR* shellArgs = CommandLineToArgvW(GetCommandLineW(), &count);
    fprintf(out, "shell argc=%d\n", shellArgs ? count : -1);
    for (int i = 0; shellArgs && i < count; ++i) {
        char text[MAX_PATH * 2];
        WideCharToMultiByte(CP_ACP, 0, shellArgs[i], -1, text, sizeof text, nullptr, nullptr);
        fprintf(out, "shell argv[%d]=[%s]\n", i, text);
    }
    LocalFree(shellArgs);
    fclose(out);
    return MoveFileExA(partPath, path, MOVEFILE_REPLACE_EXISTING) ? 0 : 4;
}
