# The list control as a package: the names a program links, the same whether Pelloran is one of
# its subdirectories (add_subdirectory, FetchContent) or installed and found with
#   find_package(Pelloran 1.0 CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE Pelloran::listctrl_win Pelloran::common_controls_manifest)
# An installed prefix serves programs built with the same tool chain: the libraries are C++ and
# static, so the compiler, its standard library and its runtime must match (the C++ ABI).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PELLORAN_PACKAGE_TARGETS listctrl_core)
if(TARGET listctrl_win)
  list(APPEND PELLORAN_PACKAGE_TARGETS winlayer listctrl_win listctrl_resources
       common_controls_manifest)
endif()
foreach(target IN LISTS PELLORAN_PACKAGE_TARGETS)
  add_library(Pelloran::${target} ALIAS ${target})
endforeach()

if(NOT PELLORAN_INSTALL)
  return()
endif()

set(PELLORAN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Pelloran)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/listctrl/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(TARGET winlayer)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/winlayer/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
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
