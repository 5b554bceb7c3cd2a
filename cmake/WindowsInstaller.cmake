# The Windows installer, made by NSIS (Tools/Windows/installer.nsi) from the
# programs of this build: package/VelorixEditor-<version>-win64-setup.exe.
find_program(VELORIX_MAKENSIS makensis)
if(NOT VELORIX_MAKENSIS OR NOT TARGET VelorixEditor)
    message(STATUS "Windows installer: not made (needs makensis and the editor)")
    return()
endif()
set(VELORIX_INSTALLER ${CMAKE_BINARY_DIR}/package/VelorixEditor-${PROJECT_VERSION}-win64-setup.exe)
add_custom_command(OUTPUT ${VELORIX_INSTALLER}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/package
    COMMAND ${VELORIX_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DBUILD=${CMAKE_BINARY_DIR}
            -DSOURCE=${PROJECT_SOURCE_DIR} -DOUTFILE=${VELORIX_INSTALLER}
            ${PROJECT_SOURCE_DIR}/Tools/Windows/installer.nsi
    DEPENDS ${PROJECT_SOURCE_DIR}/Tools/Windows/installer.nsi ${PROJECT_SOURCE_DIR}/LICENSE
            ${PROJECT_SOURCE_DIR}/Resources/Windows/velorix-editor.ico
            VelorixEditor velorix-cli velorix-editor-demo velorix-virtual-hid velorix-virtual-unit
            velorix-virtual-unit-editor velorix_hidapi velorix_resample
    COMMENT "Making the Windows installer"
    VERBATIM)
add_custom_target(velorix-installer ALL DEPENDS ${VELORIX_INSTALLER})
