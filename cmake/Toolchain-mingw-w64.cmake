# Cross build for Windows x64 with Debian's MinGW-w64 (the POSIX thread
# model, so std::thread and std::mutex work). VELORIX_WINDOWS_DEPS names the
# folder of the cross-built third-party libraries (Tools/Windows/deps.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELORIX_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELORIX_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELORIX_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VELORIX_MINGW_PREFIX}-windres)

set(VELORIX_WINDOWS_DEPS "" CACHE PATH "Cross-built third-party libraries for Windows")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VELORIX_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${VELORIX_MINGW_PREFIX} ${VELORIX_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here run under Wine (tests, test discovery).
find_program(VELORIX_WINE wine)
if(VELORIX_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VELORIX_WINE})
endif()
