# 64-bit Windows, from Windows XP x64 and Server 2003 on.
set(ORBITERRA_MINGW_TARGET x86_64-w64-mingw32)
set(ORBITERRA_WINDOWS_VERSION 0x0502)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include("${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake")
