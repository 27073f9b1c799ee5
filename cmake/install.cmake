# SPDX-License-Identifier: LGPL-2.1-or-later
# The installed layout: the program and its data files together in
# lib/teno, as the program looks for its data beside itself (through
# /proc/self/exe, which sees through the link), and a link on the PATH.
set(TENO_INSTALL_DIR lib/teno)
# Installing and packing take what is built; they build nothing themselves
# (`make install` and `make deb` build the program first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(TARGETS teno RUNTIME DESTINATION ${TENO_INSTALL_DIR})
# Source permissions keep a helper script executable.
install(DIRECTORY data/ DESTINATION ${TENO_INSTALL_DIR} USE_SOURCE_PERMISSIONS)

# Links on the PATH, made relative in the build tree and installed as links,
# so they are right under any prefix and inside DESTDIR. teno looks for
# vdctrl on the PATH.
set(TENO_LINKED_PROGRAMS teno)
if(EXISTS ${CMAKE_SOURCE_DIR}/data/vdctrl)
  list(APPEND TENO_LINKED_PROGRAMS vdctrl)
endif()
set(TENO_LINK_DIR ${CMAKE_BINARY_DIR}/links)
file(MAKE_DIRECTORY ${TENO_LINK_DIR})
foreach(linked ${TENO_LINKED_PROGRAMS})
  file(CREATE_LINK ../${TENO_INSTALL_DIR}/${linked} ${TENO_LINK_DIR}/${linked} SYMBOLIC)
  install(FILES ${TENO_LINK_DIR}/${linked} DESTINATION bin)
endforeach()

# Man pages go in compressed, as Debian installs them; man reads them so.
file(GLOB TENO_MAN_PAGES CONFIGURE_DEPENDS man/*.1)
set(TENO_COMPRESSED_MAN_PAGES "")
foreach(page ${TENO_MAN_PAGES})
  get_filename_component(page_name ${page} NAME)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page_name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${CMAKE_BINARY_DIR}/man/${page_name}
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/${page_name}
    DEPENDS ${page} VERBATIM)
  list(APPEND TENO_COMPRESSED_MAN_PAGES ${compressed})
endforeach()
add_custom_target(teno_man_pages ALL DEPENDS ${TENO_COMPRESSED_MAN_PAGES})
add_dependencies(teno teno_man_pages)
install(FILES ${TENO_COMPRESSED_MAN_PAGES} DESTINATION share/man/man1)

# `make deb`: a Debian package whose dependencies dpkg-shlibdeps reads off
# the program (libncursesw6, libasound2 and the C++ runtime).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME teno)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-handed braille writer for the numeric keypad")
set(CPACK_PACKAGE_DESCRIPTION
    "Types braille cells on the numeric keypad alone and writes Japanese kana,\nEnglish, NABCC, pager codes or kanji into a Shift-JIS text file, confirming\nevery key, character and command with a tone cue and a status-line message.")
set(CPACK_PACKAGE_CONTACT "Seed 1ac63f5f maintainers <maintainers@users.noreply.c-seed-1ac63f5f.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS alsa-utils)
include(CPack)
