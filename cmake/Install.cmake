# `cmake --install`: the editor, the command-line tool, the virtual-unit
# stand-in and its control tool, the udev rule that lets the user at the
# seat open the unit, the desktop entries (the editor, and the demo with its
# virtual unit) with their icon, the MIME types of the files the editor
# opens, the AppStream metadata and the manual pages.
include(GNUInstallDirs)

# udev reads rules from /usr/lib/udev/rules.d (packages) and /etc/udev/rules.d
# (local installs). The folder is chosen when the install runs, from the
# prefix it runs with: cpack installs under /usr whatever the build's prefix.
set(VELORIX_UDEV_RULES_DIR "/etc/udev/rules.d" CACHE PATH
    "Where an install outside /usr puts the udev rule for the unit")

set(linux_resources ${CMAKE_SOURCE_DIR}/Resources/Linux)
# file(INSTALL) puts DESTDIR in front of the folder itself.
install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        set(velorix_udev_dir /usr/lib/udev/rules.d)
    else()
        set(velorix_udev_dir \"${VELORIX_UDEV_RULES_DIR}\")
    endif()
    file(INSTALL DESTINATION \"\${velorix_udev_dir}\" TYPE FILE
        FILES \"${linux_resources}/70-velorix.rules\")")
install(FILES ${linux_resources}/org.velorix_editor.VelorixEditor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${linux_resources}/org.velorix_editor.VelorixEditor.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# shared-mime-info's trigger rebuilds the MIME database when a package puts
# a file here.
install(FILES ${linux_resources}/velorix-editor.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${linux_resources}/velorix-editor.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(TARGET VelorixEditor)
    install(TARGETS VelorixEditor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET velorix-virtual-hid)
    install(TARGETS velorix-virtual-hid LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/velorix)
    install(TARGETS velorix-virtual-unit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${linux_resources}/velorix-cli.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME velorix-cli)
# velorix-editor-demo starts the editor with the virtual unit's stand-in
# loaded for that run only; it finds the stand-in relative to itself.
if(TARGET VelorixEditor AND TARGET velorix-virtual-hid)
    file(RELATIVE_PATH VELORIX_DEMO_LIBRARY ${CMAKE_INSTALL_FULL_BINDIR}
        ${CMAKE_INSTALL_FULL_LIBDIR}/velorix/${CMAKE_SHARED_LIBRARY_PREFIX}velorix-virtual-hid${CMAKE_SHARED_LIBRARY_SUFFIX})
    configure_file(${linux_resources}/velorix-editor-demo.in ${CMAKE_BINARY_DIR}/velorix-editor-demo @ONLY)
    install(PROGRAMS ${CMAKE_BINARY_DIR}/velorix-editor-demo DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${linux_resources}/org.velorix_editor.VelorixEditor.Demo.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/ManPages.cmake)
