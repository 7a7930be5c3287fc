# hueroll_catalogue_stems(OUT): the file names without ".mp3" of every song of the packed
# catalogues (the Path column of assets/songconfig.csv and its _coins variant), each once, in
# catalogue order. A Path that is not a plain "<name>.mp3" stops the configuration.
function(hueroll_catalogue_stems out)
  set(stems "")
  foreach(catalogue songconfig.csv songconfig_coins.csv)
    set(file ${PROJECT_SOURCE_DIR}/assets/${catalogue})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} rows)
    list(POP_FRONT rows) # the header
    foreach(row IN LISTS rows)
      string(REPLACE "," ";" fields "${row}")
      list(GET fields 1 path)
      if(NOT path MATCHES "^([A-Za-z0-9_]+)\\.mp3$")
        message(FATAL_ERROR "${catalogue}: the song path '${path}' is not a plain '<name>.mp3'")
      endif()
      list(APPEND stems ${CMAKE_MATCH_1})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES stems)
  set(${out} ${stems} PARENT_SCOPE)
endfunction()
