# GoogleTest, built from Debian's sources for whichever target is being built, and the helper that
# adds a test program. Nothing is downloaded.
set(PELLORAN_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
# GoogleTest links the static runtime, the one PelloranBuild sets for the whole project
# (CMAKE_MSVC_RUNTIME_LIBRARY).
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(${PELLORAN_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

if(WIN32 AND CMAKE_CROSSCOMPILING)
  # ctest runs every .exe under Wine, in a prefix of this build tree rather than the user's ~/.wine.
  set(PELLORAN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-exec.sh ${PELLORAN_WINEPREFIX})
endif()

# pelloran_add_test(<name> SOURCES ... [LIBS ...] [GUI] [TIMEOUT s])
# GUI tests open windows on the shared display, so they never run at the same time as each other.
function(pelloran_add_test name)
  cmake_parse_arguments(arg "GUI" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  pelloran_target_options(${name})
  # Tests reach the fixtures shared between folders (tests/support/) by their path in the tree.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  if(arg_GUI)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()
