# `cmake --install`: the editor, the command-line tool, the virtual-unit
# stand-in and its control tool, the udev rule that lets the user at the
# seat open the unit, and the desktop entry with its icon.
include(GNUInstallDirs)

# udev reads rules from /usr/lib/udev/rules.d (packages) and /etc/udev/rules.d
# (local installs), never from below /usr/local.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(default_udev_dir "/usr/lib/udev/rules.d")
else()
    set(default_udev_dir "/etc/udev/rules.d")
endif()
set(VELORIX_UDEV_RULES_DIR "${default_udev_dir}" CACHE PATH "Where the udev rule for the unit is installed")

set(linux_resources ${CMAKE_SOURCE_DIR}/Resources/Linux)
install(FILES ${linux_resources}/70-velorix.rules DESTINATION ${VELORIX_UDEV_RULES_DIR})
install(FILES ${linux_resources}/velorix-editor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${linux_resources}/velorix-editor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(TARGET VelorixEditor)
    install(TARGETS VelorixEditor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET velorix-virtual-hid)
    install(TARGETS velorix-virtual-hid LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/velorix)
    install(TARGETS velorix-virtual-unit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
