# SPDX-License-Identifier: LGPL-2.1-or-later
# Run by `cmake --install` before it installs a file: adds to the note named
# by TENO_FOLDER_RECORD every folder of teno_install_folders, and every parent
# of one, that does not exist yet; `make uninstall` removes those when empty.
if(NOT DEFINED ENV{TENO_FOLDER_RECORD})
  return()
endif()
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
foreach(folder ${teno_install_folders})
  set(path "${root}/${folder}")
  while(NOT EXISTS "${path}")
    file(APPEND "$ENV{TENO_FOLDER_RECORD}" "${path}\n")
    get_filename_component(path "${path}" DIRECTORY)
  endwhile()
endforeach()
