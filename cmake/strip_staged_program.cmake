# SPDX-License-Identifier: LGPL-2.1-or-later
# CPack runs this on the staged files before it packs them: the program loses
# its symbols and the .comment and .note sections, as Debian's dh_strip does.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_DIRECTORY}/*/bin/teno")
if(NOT programs)
  message(FATAL_ERROR "no staged bin/teno under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program ${programs})
  execute_process(
    COMMAND ${CPACK_TENO_STRIP} --remove-section=.comment --remove-section=.note --strip-unneeded
            ${program}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
