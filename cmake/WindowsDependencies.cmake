# Libraries of the Windows build (cmake/Toolchain-mingw-w64.cmake): JUCE's
# modules from Debian, zlib from MinGW-w64, libpng and libjpeg-turbo
# cross-built into VELORIX_WINDOWS_DEPS (Tools/Windows/deps.sh), hidapi's
# Windows backend and libresample compiled here as DLLs from the sources
# that script unpacked, and GoogleTest from Debian's sources.
if(NOT VELORIX_WINDOWS_DEPS OR NOT EXISTS "${VELORIX_WINDOWS_DEPS}/stamp")
    message(FATAL_ERROR "VELORIX_WINDOWS_DEPS must name the folder made by Tools/Windows/deps.sh")
endif()
set(VELORIX_WINDOWS_SOURCES ${VELORIX_WINDOWS_DEPS}/src)

enable_language(RC)
# Programs, tests and DLLs side by side, as Windows finds a program's DLLs
# in its own folder.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Debian's JUCE lives outside the cross toolchain's root.
find_package(JUCE CONFIG REQUIRED NO_CMAKE_FIND_ROOT_PATH
    PATHS /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake /usr/lib/cmake)

# Every program and DLL carries its own C and C++ runtime, so it needs only
# Windows' own DLLs.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)

# hidapi.dll: the program links it as a DLL, so that the virtual unit's
# stand-in, a hidapi.dll with the same exports, can take its place.
add_library(velorix_hidapi SHARED ${VELORIX_WINDOWS_SOURCES}/hidapi/windows/hid.c)
target_include_directories(velorix_hidapi PUBLIC ${VELORIX_WINDOWS_SOURCES}/hidapi/hidapi)
set_target_properties(velorix_hidapi PROPERTIES OUTPUT_NAME hidapi PREFIX "")
set(VELORIX_HIDAPI_TARGET velorix_hidapi)

# resample.dll (LGPL-2.1, so a DLL of its own beside the program).
file(WRITE ${CMAKE_BINARY_DIR}/libresample-config/config.h "#define HAVE_INTTYPES_H 1\n")
add_library(velorix_resample SHARED
    ${VELORIX_WINDOWS_SOURCES}/libresample/src/resample.c
    ${VELORIX_WINDOWS_SOURCES}/libresample/src/resamplesubs.c
    ${VELORIX_WINDOWS_SOURCES}/libresample/src/filterkit.c)
target_include_directories(velorix_resample
    PRIVATE ${CMAKE_BINARY_DIR}/libresample-config
    PUBLIC ${VELORIX_WINDOWS_SOURCES}/libresample/include)
set_target_properties(velorix_resample PROPERTIES OUTPUT_NAME resample PREFIX "")
add_library(Resample::Resample ALIAS velorix_resample)

find_library(VELORIX_PNG_LIBRARY NAMES png16 libpng16 REQUIRED)
find_library(VELORIX_JPEG_LIBRARY NAMES jpeg REQUIRED)
find_library(VELORIX_ZLIB_LIBRARY NAMES libz.a z REQUIRED)
find_path(VELORIX_IMAGE_INCLUDE_DIR png.h REQUIRED)
add_library(velorix_image_libraries INTERFACE)
target_include_directories(velorix_image_libraries INTERFACE ${VELORIX_IMAGE_INCLUDE_DIR})
target_link_libraries(velorix_image_libraries INTERFACE
    ${VELORIX_PNG_LIBRARY} ${VELORIX_JPEG_LIBRARY} ${VELORIX_ZLIB_LIBRARY})
set(VELORIX_JUCE_SYSTEM_LIBRARIES velorix_image_libraries)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gmock ALIAS gmock)
endif()
