# The list control as a package: the names a program links, the same whether Pelloran is one of
# its subdirectories (add_subdirectory, FetchContent) or installed and found with
#   find_package(Pelloran 1.0 CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE Pelloran::listctrl_win Pelloran::common_controls_manifest)
# An installed prefix serves programs built with the same tool chain: the libraries are C++ and
# static, so the compiler, its standard library and its runtime must match (the C++ ABI).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The project's libraries that the package's targets link, directly or through others: they are
# exported with them (a new library under listctrl_win joins by itself).
function(pelloran_collect_linked out)
  set(found "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue name)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" name "${name}")
    if(NOT TARGET ${name})
      continue()
    endif()
    get_target_property(aliased ${name} ALIASED_TARGET)
    if(aliased)
      set(name ${aliased})
    endif()
    get_target_property(imported ${name} IMPORTED)
    if(imported OR name IN_LIST found)
      continue()
    endif()
    list(APPEND found ${name})
    get_target_property(linked ${name} INTERFACE_LINK_LIBRARIES)
    if(linked)
      list(APPEND queue ${linked})
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

set(pelloran_linked listctrl_core)
if(TARGET listctrl_win)
  list(APPEND pelloran_linked listctrl_win common_controls_manifest)
endif()
pelloran_collect_linked(PELLORAN_PACKAGE_TARGETS ${pelloran_linked})
foreach(target IN LISTS PELLORAN_PACKAGE_TARGETS)
  add_library(Pelloran::${target} ALIAS ${target})
endforeach()

# An include directory in the source tree is the build's; installed, the headers are in include/.
foreach(target IN LISTS PELLORAN_PACKAGE_TARGETS)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  if(NOT dirs)
    continue()
  endif()
  set(mapped "")
  foreach(dir IN LISTS dirs)
    if(IS_ABSOLUTE "${dir}" AND NOT dir MATCHES "^\\$<")
      list(APPEND mapped "$<BUILD_INTERFACE:${dir}>" "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
    else()
      list(APPEND mapped "${dir}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES mapped)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${mapped}")
endforeach()

if(NOT PELLORAN_INSTALL)
  return()
endif()

set(PELLORAN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Pelloran)
# Each library's public headers are its folder's include/ (their include directory in the build).
foreach(target IN LISTS PELLORAN_PACKAGE_TARGETS)
  get_target_property(folder ${target} SOURCE_DIR)
  if(EXISTS ${folder}/include)
    install(DIRECTORY ${folder}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  endif()
endforeach()
install(TARGETS ${PELLORAN_PACKAGE_TARGETS} EXPORT PelloranTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
# The compiled resource scripts, which the resource targets name by their installed path.
foreach(resources IN ITEMS listctrl_resources common_controls_manifest)
  if(TARGET ${resources})
    install(FILES $<TARGET_OBJECTS:${resources}_objects> DESTINATION ${PELLORAN_RESOURCE_OBJECT_DIR}
            RENAME ${resources}.obj)
  endif()
endforeach()
install(EXPORT PelloranTargets NAMESPACE Pelloran:: DESTINATION ${PELLORAN_CMAKE_DIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PelloranConfig.cmake.in
  ${PROJECT_BINARY_DIR}/PelloranConfig.cmake INSTALL_DESTINATION ${PELLORAN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PelloranConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PelloranConfig.cmake
              ${PROJECT_BINARY_DIR}/PelloranConfigVersion.cmake
        DESTINATION ${PELLORAN_CMAKE_DIR})
