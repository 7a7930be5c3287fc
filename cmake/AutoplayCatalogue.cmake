# Plays every catalogue song with the autoplay headless, each on a fresh data folder (so each
# downloads from the content folder first), and fails unless every run reaches its end.
#   cmake -DHUEROLL=<executable> -DSONGS="<path>;<path>..." -DWORK=<folder> -P AutoplayCatalogue.cmake
set(failed "")
foreach(song IN LISTS SONGS)
  set(data ${WORK}/autoplay-catalogue-data)
  file(REMOVE_RECURSE ${data})
  execute_process(COMMAND ${HUEROLL} --headless --autoplay --song ${song} --data-dir ${data}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCH "autoplay: song [^\n]*" line "${out}")
  message(STATUS "${song}: exit ${status}: ${line}")
  if(NOT status EQUAL 0 OR NOT line MATCHES "^autoplay: song ${song} .*end-reached yes")
    list(APPEND failed ${song})
    string(REGEX MATCHALL "\\[(error|warning)\\][^\n]*" problems "${out}${err}")
    foreach(p IN LISTS problems)
      message(STATUS "  ${p}")
    endforeach()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK}/autoplay-catalogue-data)
if(failed)
  message(FATAL_ERROR "these songs did not reach their end: ${failed}")
endif()
