# Manual pages, installed gzipped in share/man/man1: velorix-cli's is made
# at build time from the program's own --help and each command's
# (Tools/cli-man-page.sh), so it lists what the program accepts; the other
# programs take no options and have pages written by hand in
# Resources/Linux/man.
set(man_sources ${CMAKE_SOURCE_DIR}/Resources/Linux/man)
set(man_output ${CMAKE_BINARY_DIR}/man)
set(man_pages)

# gzip as Debian wants it: the best compression, no name or time stamp.
function(velorix_gzip_file input output)
    get_filename_component(folder ${output} DIRECTORY)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${input} ${output}
        DEPENDS ${input}
        VERBATIM)
endfunction()

function(velorix_compressed_man_page name input)
    velorix_gzip_file(${input} ${man_output}/${name}.1.gz)
    set(man_pages ${man_pages} ${man_output}/${name}.1.gz PARENT_SCOPE)
endfunction()

# A page written by hand, with the project's version filled in.
function(velorix_written_man_page name)
    configure_file(${man_sources}/${name}.1 ${man_output}/${name}.1 @ONLY)
    velorix_compressed_man_page(${name} ${man_output}/${name}.1)
    set(man_pages ${man_pages} PARENT_SCOPE)
endfunction()

if(TARGET VelorixEditor)
    velorix_written_man_page(VelorixEditor)
endif()
if(TARGET VelorixEditor AND TARGET velorix-virtual-hid)
    velorix_written_man_page(velorix-editor-demo)
    velorix_written_man_page(velorix-virtual-unit)
endif()

# The page runs the program: not in a cross build nor a sanitizer build.
if(NOT CMAKE_CROSSCOMPILING AND VELORIX_SANITIZE STREQUAL "")
    add_custom_command(
        OUTPUT ${man_output}/velorix-cli.1
        COMMAND ${CMAKE_COMMAND} -E make_directory ${man_output}
        COMMAND bash ${CMAKE_SOURCE_DIR}/Tools/cli-man-page.sh $<TARGET_FILE:velorix-cli> ${man_output}/velorix-cli.1
        DEPENDS velorix-cli ${CMAKE_SOURCE_DIR}/Tools/cli-man-page.sh
        COMMENT "Manual page velorix-cli(1) from its --help"
        VERBATIM)
    velorix_compressed_man_page(velorix-cli ${man_output}/velorix-cli.1)
endif()

if(man_pages)
    add_custom_target(velorix-man-pages ALL DEPENDS ${man_pages})
    install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
