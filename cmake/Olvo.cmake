# Helpers that keep the per-folder build lists out of the way: each folder's sources are
# globbed, so adding a file to a folder needs no CMake change.
function(olvo_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A warning in the project's own code fails the build, so that none scrolls past unread; the
# libraries' headers come in as system includes and never do. OFF for a compiler newer than the
# one the project is built with, until its new warnings are mended.
option(OLVO_WERROR "Treat warnings in the project's own code as errors" ON)

function(olvo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(OLVO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
