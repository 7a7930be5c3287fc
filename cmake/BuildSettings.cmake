# Build settings whose development defaults live in a JSON file of the source tree. A release
# build passes its own values as cache settings; a value already in the cache is kept. Nothing
# here prints a value: a message names the setting or the member, never what it holds.

# hueroll_json_setting(<variable> <json file> <member> <doc>)
# Makes the advanced cache setting <variable>, by default the member <member> of <json file>
# (relative to the source tree). A file without that member stops the configure.
function(hueroll_json_setting variable json_file member doc)
  file(READ ${PROJECT_SOURCE_DIR}/${json_file} _json)
  string(JSON _default ERROR_VARIABLE _error GET "${_json}" ${member})
  if(_error)
    message(FATAL_ERROR "${json_file}: needs the member \"${member}\"")
  endif()
  set(${variable} "${_default}" CACHE STRING "${doc}")
  mark_as_advanced(${variable})
endfunction()

# hueroll_byte_list(<out> <value>)
# The bytes of <value> as C++ list items ("0x61, 0x62, "; empty for an empty value), for a
# generated header: a byte list leaves no quoting rule of C++ to bend the value.
function(hueroll_byte_list out value)
  set(_bytes "")
  if(NOT value STREQUAL "")
    string(HEX "${value}" _hex)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " _bytes "${_hex}")
  endif()
  set(${out} "${_bytes}" PARENT_SCOPE)
endfunction()
