# SPDX-License-Identifier: LGPL-2.1-or-later
# The installed layout: the program in bin, its architecture-independent data
# in share/teno (where the program looks after its own folder), the vdctrl
# helper off the PATH in libexec/teno, the man pages and the licence notes.
set(TENO_DATA_DIR share/teno)
set(TENO_HELPER_DIR libexec/teno)
set(TENO_DOC_DIR share/doc/teno)
# Installing and packing take what is built; they build nothing themselves
# (`make install` and `make deb` build the program first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Man pages go in compressed, as Debian installs them; man reads them so.
# man/NAME.N goes to share/man/manN, man/LANG/manN/NAME.N to share/man/LANG/manN.
file(GLOB_RECURSE TENO_MAN_PAGES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/man
     ${CMAKE_SOURCE_DIR}/man/*.[1-8])
set(TENO_COMPRESSED_MAN_PAGES "")
set(TENO_MAN_DIRS "")
foreach(page ${TENO_MAN_PAGES})
  get_filename_component(page_dir ${page} DIRECTORY)
  get_filename_component(page_name ${page} NAME)
  if(page_dir STREQUAL "")
    string(REGEX REPLACE ".*\\." "man" page_dir ${page_name})
  endif()
  set(compressed ${CMAKE_BINARY_DIR}/man/${page_dir}/${page_name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/man/${page}
            ${CMAKE_BINARY_DIR}/man/${page_dir}/${page_name}
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/${page_dir}/${page_name}
    DEPENDS ${CMAKE_SOURCE_DIR}/man/${page} VERBATIM)
  list(APPEND TENO_COMPRESSED_MAN_PAGES ${compressed})
  list(APPEND TENO_MAN_DIRS share/man/${page_dir})
endforeach()

# The changelog goes in compressed too, as Debian wants it.
set(TENO_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(OUTPUT ${TENO_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/doc/changelog
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(teno_install_files ALL DEPENDS ${TENO_COMPRESSED_MAN_PAGES} ${TENO_CHANGELOG})
add_dependencies(teno teno_install_files)

# The first install step notes the folders that do not exist yet, so that
# `make uninstall` removes those and no other (TENO_FOLDER_RECORD names the
# note; without it nothing is noted).
set(TENO_INSTALL_FOLDERS bin ${TENO_DATA_DIR} ${TENO_HELPER_DIR} ${TENO_DOC_DIR} ${TENO_MAN_DIRS})
list(REMOVE_DUPLICATES TENO_INSTALL_FOLDERS)
install(CODE "set(teno_install_folders \"${TENO_INSTALL_FOLDERS}\")")
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/note_new_folders.cmake)

install(TARGETS teno RUNTIME DESTINATION bin)
foreach(compressed ${TENO_COMPRESSED_MAN_PAGES})
  file(RELATIVE_PATH page ${CMAKE_BINARY_DIR}/man ${compressed})
  get_filename_component(page_dir ${page} DIRECTORY)
  install(FILES ${compressed} DESTINATION share/man/${page_dir})
endforeach()
file(GLOB TENO_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
list(FILTER TENO_DATA_FILES EXCLUDE REGEX "/vdctrl$")
install(FILES ${TENO_DATA_FILES} DESTINATION ${TENO_DATA_DIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/data/vdctrl)
  install(PROGRAMS ${CMAKE_SOURCE_DIR}/data/vdctrl DESTINATION ${TENO_HELPER_DIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${TENO_CHANGELOG} DESTINATION ${TENO_DOC_DIR})

# `make deb`: a Debian package whose dependencies dpkg-shlibdeps reads off
# the program (libncursesw6, libasound2 and the C++ runtime).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME teno)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-handed braille writer for the numeric keypad")
set(CPACK_PACKAGE_DESCRIPTION
    "Types braille cells on the numeric keypad alone and writes Japanese kana,\nEnglish, NABCC, pager codes or kanji into a Shift-JIS text file, confirming\nevery key with a tone cue and commands and characters with a status-line\nmessage that a screen reader speaks.")
set(CPACK_PACKAGE_CONTACT "Seed 1ac63f5f maintainers <maintainers@users.noreply.c-seed-1ac63f5f.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped as Debian strips, after CPack has staged the files.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/strip_staged_program.cmake)
set(CPACK_TENO_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound libraries are opened when their backend is chosen, so the
# library scan does not see them: ALSA is needed, the sound server's
# client library serves desktops, and the braille display's client library
# comes with the braille display server.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libasound2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "alsa-utils, libpulse0")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "brltty, libbrlapi0.8")
include(CPack)
