# Installing and packaging the native programs.
#
# rw_manual_page(<roff source> [COMMANDS_FROM <program target>]) installs a manual page in
# section 1, with @VERSION@ replaced by the configured version and, with COMMANDS_FROM, @COMMANDS@
# replaced by the commands that the program's --help lists (tools/manual_page.cmake), so that the
# page names the same commands as the program.
#
# The Debian package: `cpack -G DEB` in the native build folder (tools/package.sh) packs what
# `cmake --install` puts under /usr, with the dependencies that dpkg-shlibdeps finds for the
# installed programs. The desktop's MIME database, desktop entry index and icon cache are updated
# by the triggers of the Debian packages that own them, so the package has no scripts of its own.
function(rw_manual_page source)
  cmake_parse_arguments(PARSE_ARGV 1 page "" "COMMANDS_FROM" "")
  get_filename_component(name ${source} NAME)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  set(script ${CMAKE_SOURCE_DIR}/tools/manual_page.cmake)
  set(program_arguments)
  if(page_COMMANDS_FROM)
    set(program_arguments -DPROGRAM=$<TARGET_FILE:${page_COMMANDS_FROM}>)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/${source}
            -DVERSION=${PROJECT_VERSION} ${program_arguments} -DOUT=${out} -P ${script}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${script} ${page_COMMANDS_FROM}
    COMMENT "Manual page ${name}"
    VERBATIM)
  add_custom_target(manual_${name} ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

set(ROOTWEAVER_PACKAGE_CONTACT "Rootweaver maintainers <maintainers@rootweaver.invalid>" CACHE STRING
  "Maintainer named in the Debian package")
set(CPACK_PACKAGE_NAME rootweaver)
set(CPACK_PACKAGE_VENDOR Rootweaver)
set(CPACK_PACKAGE_CONTACT "${ROOTWEAVER_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for genograms and family trees, GenoPro compatible")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Drawings measure their texts with Arial's advance widths; Liberation Sans draws them with those
# widths (fontconfig offers it for Arial).
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
# The summary above is the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Rootweaver draws genograms, medical pedigrees and family trees: people,
couples and children, twins, emotional and social relationships,
households and notes, on named sheets. Documents are GenoPro .gno files
or GenoPro XML; GEDCOM files are imported and exported, and documents
can be kept as password-encrypted copies.

This package holds the desktop editor (rootweaver) and the command-line
tool (rootweaver-cli) that converts, draws and arranges documents.")
include(CPack)
