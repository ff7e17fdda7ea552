// A program with no code of its own beyond asking user32 one thing: which of the planted DLLs
// it loads, Wine's own DLLs load before any program's code runs (planted_dlls_test.sh).
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return GetSystemMetrics(SM_CXSCREEN) > 0 ? 0 : 1;
}
