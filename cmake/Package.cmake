# The Debian package: `cpack -G DEB` in the build folder, or
# `Tools/dev.sh package`. It holds what `cmake --install` puts in place
# (the editor, velorix-cli with its bash completion, the udev rule, the
# desktop entries, icon and AppStream metadata, the manual pages, the
# virtual unit's stand-in and control tool with the velorix-editor-demo
# launcher), under /usr, with the copyright and the changelog that Debian's
# policy asks for. Its library dependencies come from dpkg-shlibdeps, apart
# from the X11 libraries the editor opens at run time.
set(linux_resources ${CMAKE_SOURCE_DIR}/Resources/Linux)
set(VELORIX_PACKAGE_NAME velorix-editor)
set(default_maintainer "VelorixEditor developers <maintainers@velorix-editor.org>")
set(VELORIX_PACKAGE_MAINTAINER "${default_maintainer}" CACHE STRING "The Maintainer field of the Debian package")
# A build folder configured before the package had a real address.
if(VELORIX_PACKAGE_MAINTAINER MATCHES "@localhost>$")
    set_property(CACHE VELORIX_PACKAGE_MAINTAINER PROPERTY VALUE "${default_maintainer}")
endif()

# The changelog is Debian's for a native package: each release's entry is
# written by hand, its version the project's.
set(package_doc ${CMAKE_INSTALL_DATADIR}/doc/${VELORIX_PACKAGE_NAME})
velorix_gzip_file(${linux_resources}/changelog ${CMAKE_BINARY_DIR}/package-doc/changelog.gz)
add_custom_target(velorix-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/package-doc/changelog.gz)
install(FILES ${linux_resources}/copyright ${CMAKE_BINARY_DIR}/package-doc/changelog.gz DESTINATION ${package_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${VELORIX_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "VelorixEditor developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the Velorix amp and effects modeller")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velorix-editor.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_THREADS 0)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELORIX_PACKAGE_MAINTAINER}")
# cpack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Velorix Editor edits a Velorix guitar amplifier and effects modeller attached
over USB: the current preset live (amplifier, effect blocks and their order,
every parameter, the cabinet), preset names and order, user cabinets loaded
from WAV and AIFF impulses, global settings, footswitch and MIDI CC
assignments. It imports and exports presets and cabinets as data files,
backs the unit up and restores it, and updates its firmware.
.
velorix-cli does the same from a shell or a script; its batch command runs
many commands over one connection.
.
A udev rule lets the user at the seat use the unit without root. To try the
editor without the hardware, velorix-editor-demo starts it with a virtual
unit; nothing of the virtual unit is loaded otherwise.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE opens the X11 libraries with dlopen, so dpkg-shlibdeps cannot see
# them, and finds fonts through the folders /etc/fonts/fonts.conf names:
# without that file the editor draws no text.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libx11-6, libxext6, libxcursor1, libxinerama1, libxrandr2, libxrender1, fontconfig-config, fonts-dejavu-core | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${linux_resources}/postinst ${linux_resources}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
