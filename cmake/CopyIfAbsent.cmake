# cmake -DSOURCE=<file> -DTARGET=<file> -P CopyIfAbsent.cmake
#   Copies SOURCE to TARGET unless TARGET exists, so a file the user changed is kept.
if(NOT EXISTS "${TARGET}")
  configure_file("${SOURCE}" "${TARGET}" COPYONLY)
endif()
