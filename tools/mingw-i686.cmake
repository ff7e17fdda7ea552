# 32-bit Windows, the program's real target, from Windows XP SP3 on.
set(ORBITERRA_MINGW_TARGET i686-w64-mingw32)
set(ORBITERRA_WINDOWS_VERSION 0x0501)
set(CMAKE_SYSTEM_PROCESSOR x86)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
