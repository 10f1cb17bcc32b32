# Shared helpers for the project's targets.

# Our own code builds with every warning as an error; third-party headers are
# included as system headers by their imported targets, so they stay quiet.
function(zx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wnon-virtual-dtor)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  else()
    target_compile_options(${target} PRIVATE -Wshadow-uncaptured-local)
  endif()
endfunction()

# zx_test(NAME name LABEL area SOURCES ... [LIBS ...] [ENV VAR=value ...] [RESOURCES]
#         [TIMEOUT seconds])
# One GoogleTest program; each test case becomes a ctest test labelled with its
# area, so `ctest -L play` runs one area. The program sets its environment
# itself at start (headless drivers, ZX_RESOURCES, ZX_SOURCE_DIR and the ENV
# pairs, each unless already set), so it runs the same outside ctest.
# RESOURCES makes the program depend on the built assets. TIMEOUT (300 unless
# given) is each test case's bound in ctest.
function(zx_test)
  cmake_parse_arguments(T "RESOURCES" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(env
    SDL_VIDEODRIVER=offscreen
    SDL_AUDIODRIVER=dummy
    ZX_RESOURCES=${ZX_RES_DIR}
    ZX_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    ${T_ENV})
  set(entries "")
  foreach(pair ${env})
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} name)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${pair}" ${from} -1 value)
    string(APPEND entries "    {\"${name}\", R\"zx(${value})zx\"},\n")
  endforeach()
  set(env_source ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_environment.cpp)
  file(GENERATE OUTPUT ${env_source} CONTENT
"#include \"tests/support/TestEnvironment.h\"\n\nnamespace zx::test {\n\nconst EnvDefault kEnvDefaults[] = {\n${entries}    {nullptr, nullptr},\n};\n\n} // namespace zx::test\n")

  add_executable(${T_NAME} ${T_SOURCES} ${env_source} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  zx_warnings(${T_NAME})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_RESOURCES AND TARGET zx_assets)
    add_dependencies(${T_NAME} zx_assets)
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT})
endfunction()
