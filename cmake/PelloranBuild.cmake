# Compiler settings shared by every target of the project.

# pelloran_target_options(<target>): warnings as errors, and on Windows a static runtime so that the
# .exe needs no mingw DLL. Third-party code (GoogleTest) does not get these.
function(pelloran_target_options target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX /permissive- /utf-8)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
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
