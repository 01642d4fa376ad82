# bivo_library(NAME DIR [DEPS ...])
# One library per source folder: every .cpp directly in DIR (not in its subfolders, which are
# libraries of their own) is compiled into it. A folder without sources yet is an interface library.
function(bivo_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources AND BIVO_DESKTOP_ONLY_SOURCES)
    list(REMOVE_ITEM sources ${BIVO_DESKTOP_ONLY_SOURCES})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# bivo_test_suite(NAME DIR [DEPS ...])
# One GoogleTest executable per test folder, registered with CTest: every .cpp directly in
# tests/DIR (subfolders such as tests/platform/core are suites of their own).
function(bivo_test_suite name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Tests are never installed: they may name the source tree's folders.
  target_compile_definitions(${name} PRIVATE
    BIVO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    BIVO_SOURCE_RESOURCES_DIR="${BIVO_SOURCE_RESOURCES_DIR}"
    BIVO_PROJECT_VERSION="${PROJECT_VERSION}")
  if(BIVO_SANITIZE)
    # The sanitizers check the tests' own code unoptimised, which compiles four times faster than
    # the build type's level; the libraries under test keep it.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  # Each suite's tests carry its name without "_tests" as their label: ctest -L '^model$'.
  string(REGEX REPLACE "_tests$" "" label ${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "BIVO_RESOURCES_DIR=${BIVO_SOURCE_RESOURCES_DIR};SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy"
    LABELS ${label})
endfunction()

# bivo_benchmark(NAME SOURCE [DEPS ...])
function(bivo_benchmark name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE BIVO_SOURCE_RESOURCES_DIR="${BIVO_SOURCE_RESOURCES_DIR}")
endfunction()
