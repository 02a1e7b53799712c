# Unpacks the release zip and checks what a user and the file manager get from it: exactly the
# expected files at its root, both plugins exporting the interface's functions under their plain
# names, the 64-bit plugin identical to the tested one, an installer file naming the plugin, and a
# version resource in every binary, the licence, and a readme that tells how to uninstall and what
# the limits are.
# cmake -DZIP= -DOBJDUMP= -DBUILT_PLUGIN= -DVERSION= -DFILES= -DWORK= -P CheckRelease.cmake

cmake_minimum_required(VERSION 3.25)

set(failures "")
macro(fail message)
  list(APPEND failures "${message}")
endmacro()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${WORK}
                RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${ZIP}")
endif()

file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${WORK} ${WORK}/*)
list(SORT found)
set(expected ${FILES})
list(SORT expected)
if(NOT found STREQUAL expected)
  fail("the zip holds [${found}], not [${expected}]")
endif()

# Required by the interface, then the optional ones the plugin's fields rely on.
set(functions ContentGetSupportedField ContentGetValueW ContentGetValue ContentSetDefaultParams
              ContentGetSupportedFieldFlags ContentSetValueW ContentGetSupportedOperators
              ContentFindValueW)
foreach(plugin pelloran.wdx64 pelloran.wdx)
  execute_process(COMMAND ${OBJDUMP} -p ${WORK}/${plugin} OUTPUT_VARIABLE dump RESULT_VARIABLE dumped)
  if(NOT dumped EQUAL 0)
    fail("${plugin}: objdump failed")
  endif()
  if(plugin STREQUAL "pelloran.wdx64")
    set(format pei-x86-64)
  else()
    set(format pei-i386)
  endif()
  if(NOT dump MATCHES "file format ${format}")
    fail("${plugin} is not a ${format} DLL")
  endif()
  # The names, one a line as "\t[   0] Name", made into a list without the brackets, which a
  # CMake list would treat as quoting.
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t[^\n]+\n)+" table "${dump}")
  string(REPLACE "[Ordinal/Name Pointer] Table\n" "" table "${table}")
  string(REGEX REPLACE "\t\\[ *[0-9]+\\] ([^\n]+)\n" "\\1;" exports "${table}")
  foreach(function IN LISTS functions)
    if(NOT function IN_LIST exports)
      fail("${plugin} does not export ${function}")
    endif()
  endforeach()
  foreach(name IN LISTS exports)
    if(name MATCHES "@")
      fail("${plugin} exports the decorated name ${name}")
    endif()
  endforeach()
endforeach()

# Only the version resource's own texts: a binary's other bytes hold stray brackets, which a CMake
# list would take as quoting.
foreach(binary pelloran.exe pelloran.wdx64 pelloran.wdx)
  file(STRINGS ${WORK}/${binary} texts ENCODING UTF-16LE REGEX "^(pelloran\\..+|[0-9.]+)$")
  if(NOT binary IN_LIST texts OR NOT VERSION IN_LIST texts)
    fail("${binary} has no version resource naming it and ${VERSION}")
  endif()
endforeach()

file(SHA256 ${WORK}/pelloran.wdx64 packed)
file(SHA256 ${BUILT_PLUGIN} built)
if(NOT packed STREQUAL built)
  fail("the zip's pelloran.wdx64 is not the plugin that was tested")
endif()

file(STRINGS ${WORK}/pluginst.inf inf)
list(TRANSFORM inf STRIP)
list(GET inf 0 first)
if(NOT first STREQUAL "[plugininstall]")
  fail("pluginst.inf does not start with [plugininstall]")
endif()
foreach(line "type=wdx" "file=pelloran.wdx" "defaultdir=pelloran" "version=${VERSION}")
  if(NOT line IN_LIST inf)
    fail("pluginst.inf lacks the line ${line}")
  endif()
endforeach()
# An ini of Windows: every line ends in CR LF. (In ASCII text every 0a and 0d is a whole byte.)
file(READ ${WORK}/pluginst.inf raw HEX)
string(REPLACE "0d0a" "" rest "${raw}")
if(rest MATCHES "0a|0d")
  fail("pluginst.inf has a line end other than CR LF")
endif()

# What a user looks for in the texts: the licence, and the readme's uninstalling, limits and files.
file(READ ${WORK}/license.txt license)
if(NOT license MATCHES "^MIT License")
  fail("license.txt is not the MIT licence")
endif()
file(READ ${WORK}/readme.txt readme)
string(REPLACE "\r" "" readme "${readme}")
foreach(heading "Uninstall\n---------" "Limitations\n-----------" "recent_tags.ini, beside")
  string(FIND "${readme}" "${heading}" at)
  if(at EQUAL -1)
    fail("readme.txt lacks \"${heading}\"")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "release check failed:\n  ${text}")
endif()
message(STATUS "release ${ZIP}: ${found}")
