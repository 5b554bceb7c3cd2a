if(WIN32)
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsDependencies.cmake)
else()
    find_package(JUCE CONFIG REQUIRED)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
    set(VELORIX_HIDAPI_TARGET PkgConfig::HIDAPI)
    pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
    find_package(GTest REQUIRED)

    find_path(RESAMPLE_INCLUDE_DIR libresample.h REQUIRED)
    find_library(RESAMPLE_LIBRARY resample REQUIRED)
    add_library(Resample::Resample UNKNOWN IMPORTED)
    set_target_properties(Resample::Resample PROPERTIES
        IMPORTED_LOCATION "${RESAMPLE_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RESAMPLE_INCLUDE_DIR}")
    # Debian's JUCE fetches with libcurl and decodes images with the
    # system's libpng and libjpeg.
    set(VELORIX_JUCE_SYSTEM_LIBRARIES PkgConfig::CURL)
    if(VELORIX_BUILD_GUI)
        pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
        pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
        list(APPEND VELORIX_JUCE_SYSTEM_LIBRARIES PkgConfig::PNG PkgConfig::JPEG)
    endif()
endif()
find_package(Threads REQUIRED)

if(VELORIX_BUILD_BENCHMARKS AND VELORIX_SANITIZE STREQUAL "")
    find_package(benchmark REQUIRED)
endif()

# JUCE's modules are compiled once into this static library; every other
# target links it and gets the modules' include paths and definitions.
set(VELORIX_JUCE_MODULES juce::juce_core juce::juce_events juce::juce_data_structures)
# The response curves: filter designs and the FFT (no audio is processed).
list(APPEND VELORIX_JUCE_MODULES juce::juce_audio_basics juce::juce_audio_formats juce::juce_dsp)
if(VELORIX_BUILD_GUI)
    list(APPEND VELORIX_JUCE_MODULES juce::juce_graphics juce::juce_gui_basics juce::juce_gui_extra)
endif()

add_library(VelorixJuce STATIC)
target_link_libraries(VelorixJuce
    PRIVATE ${VELORIX_JUCE_MODULES}
    PUBLIC juce::juce_recommended_config_flags ${VELORIX_JUCE_SYSTEM_LIBRARIES} Threads::Threads ${CMAKE_DL_LIBS})
if(WIN32)
    # libjpeg-turbo leaves its 'boolean' to windows.h, outside the namespace
    # JUCE's JPEG loader includes it in.
    target_compile_options(VelorixJuce PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:-include${PROJECT_SOURCE_DIR}/Tools/Windows/juce-jpeg-boolean.h>)
endif()
target_compile_definitions(VelorixJuce PUBLIC
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_USE_CURL=1
    JUCE_WEB_BROWSER=0
    JUCE_STANDALONE_APPLICATION=1
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_APPLICATION_NAME_STRING="VelorixEditor"
    JUCE_APPLICATION_VERSION_STRING="${PROJECT_VERSION}")
target_compile_definitions(VelorixJuce INTERFACE $<TARGET_PROPERTY:VelorixJuce,COMPILE_DEFINITIONS>)
# juce_dsp needs juce_audio_formats, but no audio is read through it: its
# codecs (Debian's build would link the system's FLAC and Vorbis) stay out.
# Set on the module's own source only, so every other object keeps its flags.
set_source_files_properties(${JUCE_MODULES_DIR}/juce_audio_formats/juce_audio_formats.cpp
    PROPERTIES COMPILE_DEFINITIONS "JUCE_USE_FLAC=0;JUCE_USE_OGGVORBIS=0;JUCE_USE_WINDOWS_MEDIA_FORMAT=0")
target_include_directories(VelorixJuce INTERFACE $<TARGET_PROPERTY:VelorixJuce,INCLUDE_DIRECTORIES>)

# Warnings for our own code.
add_library(VelorixWarnings INTERFACE)
target_compile_options(VelorixWarnings INTERFACE -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion)
