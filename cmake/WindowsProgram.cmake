# The Windows editor program (included from Source/CMakeLists.txt): a GUI
# program whose resources carry the icon, the version information and the
# image pack, which a native build's artwork tool drew (VELORIX_ARTWORK_PACK).
set(VELORIX_ARTWORK_PACK "" CACHE FILEPATH "The image pack drawn by a native build (Tools/Artwork)")
if(NOT EXISTS "${VELORIX_ARTWORK_PACK}")
    message(FATAL_ERROR "VELORIX_ARTWORK_PACK must name the image pack of a native build "
                        "(build/Tools/Artwork/VelorixImages.pack)")
endif()
set(VELORIX_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/Resources/Windows/velorix-editor.ico)
configure_file(${PROJECT_SOURCE_DIR}/Resources/Windows/VelorixEditor.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/VelorixEditor.rc @ONLY)
target_sources(VelorixEditor PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/VelorixEditor.rc)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/VelorixEditor.rc PROPERTIES
    OBJECT_DEPENDS "${VELORIX_ARTWORK_PACK};${VELORIX_WINDOWS_ICON}")
set_target_properties(VelorixEditor PROPERTIES WIN32_EXECUTABLE TRUE)
