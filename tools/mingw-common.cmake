# Cross-building for Windows with Debian's mingw-w64; included by the two toolchain files, which
# name the target and the oldest Windows it runs on (ORBITERRA_WINDOWS_VERSION, as _WIN32_WINNT).
#
# The win32 thread model: the posix one links its thread library statically, which imports
# GetTickCount64, a function Windows XP does not have. The program starts no thread of its own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${ORBITERRA_MINGW_TARGET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${ORBITERRA_MINGW_TARGET}-g++-win32)
set(CMAKE_RC_COMPILER ${ORBITERRA_MINGW_TARGET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ORBITERRA_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The headers then declare only what that Windows has, and structures at the size it knows:
# NONCLIENTMETRICSW, for one, grew in Vista, and XP refuses the larger size.
set(CMAKE_CXX_FLAGS_INIT "-D_WIN32_WINNT=${ORBITERRA_WINDOWS_VERSION} -DWINVER=${ORBITERRA_WINDOWS_VERSION}")
set(CMAKE_RC_FLAGS_INIT "-D_WIN32_WINNT=${ORBITERRA_WINDOWS_VERSION} -DWINVER=${ORBITERRA_WINDOWS_VERSION}")
