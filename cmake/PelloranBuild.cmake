# Compiler settings shared by every target of the project.

# pelloran_target_options(<target>): the warnings (as errors in the project's own builds) and the
# Windows definitions. Third-party code (GoogleTest) does not get these.
function(pelloran_target_options target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive- /utf-8
                                             $<$<BOOL:${PELLORAN_WARNINGS_AS_ERRORS}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra
                                             $<$<BOOL:${PELLORAN_WARNINGS_AS_ERRORS}>:-Werror>)
  endif()
  if(WIN32)
    target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX
                                                 _WIN32_WINNT=0x0601 WINVER=0x0601)
  endif()
endfunction()

if(PELLORAN_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# A static runtime, so that the project's .exe needs no mingw DLL (its own programs only: the
# option reaches the targets of this tree, not those of a project that includes it).
if(WIN32 AND NOT MSVC)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# MSVC links its runtime statically too. GoogleTest's CMake asks for an older policy set, under
# which CMAKE_MSVC_RUNTIME_LIBRARY would be ignored; the policy default lets it reach its targets.
set(CMAKE_MSVC_RUNTIME_LIBRARY "MultiThreaded$<$<CONFIG:Debug>:Debug>")
set(CMAKE_POLICY_DEFAULT_CMP0091 NEW)

# pelloran_windows_exe(<target>): a GUI program with a wWinMain entry and no console window.
function(pelloran_windows_exe target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  if(NOT MSVC)
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()

# Where an install puts the compiled resource scripts, which the resource targets then name.
include(GNUInstallDirs)
set(PELLORAN_RESOURCE_OBJECT_DIR ${CMAKE_INSTALL_LIBDIR}/pelloran)
