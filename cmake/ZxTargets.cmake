# Shared helpers for the project's targets.

# Our own code builds with every warning as an error; third-party headers are
# included as system headers by their imported targets, so they stay quiet.
function(zx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wshadow=local -Wnon-virtual-dtor)
endfunction()

# zx_test(NAME name LABEL area SOURCES ... [LIBS ...] [ENV VAR=value ...] [RESOURCES])
# One GoogleTest program; each test case becomes a ctest test labelled with its
# area, so `ctest -L play` runs one area. RESOURCES makes the program depend on
# the built assets and points it at them.
function(zx_test)
  cmake_parse_arguments(T "RESOURCES" "NAME;LABEL" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  zx_warnings(${T_NAME})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(env
    SDL_VIDEODRIVER=offscreen
    SDL_AUDIODRIVER=dummy
    ZX_RESOURCES=${ZX_RES_DIR}
    ZX_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ${T_ENV})
  # ENVIRONMENT must reach the test as one list, but gtest_discover_tests'
  # generated scripts re-split it several times over (CMake 3.25); unescaped,
  # only the first variable would be set. This many backslashes survive
  # exactly down to the final set_tests_properties.
  string(REPLACE ";" "\\\\\\\\\\\\\;" env "${env}")
  if(T_RESOURCES AND TARGET zx_assets)
    add_dependencies(${T_NAME} zx_assets)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
