// Test program of the launcher's end-to-end test: waits for a message box
// with the given caption, prints its text, its buttons and whether it shows
// an icon, then presses OK. Exit code 0 when a box was found, 1 otherwise.
//   MessageBoxProbe <caption> [seconds]

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

struct BoxParts {
    char text[1024];
    char buttons[256];
    bool icon;
};

BOOL CALLBACK collect(HWND child, LPARAM param)
{
    BoxParts& parts = *reinterpret_cast<BoxParts*>(param);
    char className[64];
    GetClassNameA(child, className, sizeof className);
    if (!IsWindowVisible(child))
        return TRUE;
    LONG style = GetWindowLongA(child, GWL_STYLE);
    if (lstrcmpiA(className, "Static") == 0) {
        if ((style & SS_TYPEMASK) == SS_ICON) {
            if (SendMessageA(child, STM_GETICON, 0, 0))
                parts.icon = true;
        } else if (GetWindowTextLengthA(child) > 0) {
            GetWindowTextA(child, parts.text, sizeof parts.text);
        }
    } else if (lstrcmpiA(className, "Button") == 0) {
        char label[64];
        GetWindowTextA(child, label, sizeof label);
        if (parts.buttons[0])
            strncat(parts.buttons, ",", sizeof parts.buttons - strlen(parts.buttons) - 1);
        strncat(parts.buttons, label, sizeof parts.buttons - strlen(parts.buttons) - 1);
    }
    return TRUE;
}

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: MessageBoxProbe <caption> [seconds]\n");
        return 2;
    }
    int seconds = argc > 2 ? atoi(argv[2]) : 30;
    HWND box = nullptr;
    for (int waited = 0; !box && waited < seconds * 10; ++waited) {
        box = FindWindowA("#32770", argv[1]);
        if (!box)
            Sleep(100);
    }
    if (!box) {
        printf("box=none\n");
        return 1;
    }
    BoxParts parts = {};
    EnumChildWindows(box, collect, reinterpret_cast<LPARAM>(&parts));
    printf("box=found\n");
    printf("text=[%s]\n", parts.text);
    printf("buttons=[%s]\n", parts.buttons);
    printf("icon=%s\n", parts.icon ? "yes" : "no");
    fflush(stdout);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
}
