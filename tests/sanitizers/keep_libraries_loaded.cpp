// Linked into the program in the sanitizer build only: no library is unloaded before the process
// ends. LeakSanitizer checks at exit and reads each leak's frames from the libraries still
// loaded; a leak made by a library that was unloaded earlier shows only "<unknown module>",
// which no suppression by library can match. Mesa unloads its DRI driver (with libdrm and the
// rest it pulled in) when Qt's Wayland integration ends its EGL display, before exit.
//
// The program's own dlclose() is the one every library calls: the linker exports it.
extern "C" int dlclose(void*)
{
    return 0;
}
