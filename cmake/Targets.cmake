# One place sets up every target's warnings, sanitizers and include path.

function(hueroll_setup_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(HUEROLL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(HUEROLL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# hueroll_add_library(platform) -> hueroll_platform, alias hueroll::platform. Sources are added
# by each folder's CMakeLists.txt with target_sources.
function(hueroll_add_library name)
  add_library(hueroll_${name} STATIC)
  add_library(hueroll::${name} ALIAS hueroll_${name})
  target_include_directories(hueroll_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  hueroll_setup_target(hueroll_${name})
  if(HUEROLL_SANITIZE)
    target_link_options(hueroll_${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()

# hueroll_add_test(engine NodeTest.cpp RoutineTest.cpp) -> test_engine under CTest.
# Tests run from the build folder so that packed assets are found next to the executables.
function(hueroll_add_test area)
  add_executable(test_${area} ${ARGN})
  target_link_libraries(test_${area} PRIVATE hueroll::game hueroll::platform hueroll::testsupport
                                             GTest::gtest GTest::gmock)
  hueroll_setup_target(test_${area})
  add_test(NAME ${area} COMMAND test_${area} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(${area} PROPERTIES ENVIRONMENT "HUEROLL_ASSETS=${HUEROLL_ASSETS_DIR}")
  add_dependencies(test_${area} hueroll_assets)
endfunction()

# hueroll_add_bench(engine_bench EngineBench.cpp)
function(hueroll_add_bench name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE hueroll::game hueroll::platform benchmark::benchmark benchmark::benchmark_main)
  hueroll_setup_target(${name})
endfunction()
