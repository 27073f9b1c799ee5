# SPDX-License-Identifier: LGPL-2.1-or-later
# `make uninstall`: cmake -DFILES=LIST -DFOLDERS=NOTE -P uninstall.cmake
# removes every file an install listed in FILES, then every folder NOTE says
# the install made, deepest first, once it is empty; then the two lists.
if(NOT EXISTS "${FILES}")
  message(FATAL_ERROR "nothing to uninstall: no ${FILES} (run make install first)")
endif()
file(STRINGS "${FILES}" installed_files)
foreach(installed ${installed_files})
  if(EXISTS "${installed}" OR IS_SYMLINK "${installed}")
    message(STATUS "Removing: ${installed}")
    file(REMOVE "${installed}")
  endif()
endforeach()
if(EXISTS "${FOLDERS}")
  file(STRINGS "${FOLDERS}" made_folders)
  list(REMOVE_DUPLICATES made_folders)
  # Descending order puts every folder before its parent.
  list(SORT made_folders ORDER DESCENDING)
  foreach(folder ${made_folders})
    file(GLOB children LIST_DIRECTORIES true "${folder}/*" "${folder}/.*")
    if(IS_DIRECTORY "${folder}" AND NOT children)
      message(STATUS "Removing: ${folder}/")
      file(REMOVE_RECURSE "${folder}")
    endif()
  endforeach()
endif()
file(REMOVE "${FILES}" "${FOLDERS}")
