# The release: pelloran-<version>-win64.zip with the tag editor, both file-manager plugins, the
# file that lets the file manager install them from the zip, the user's readme, the licence and
# the change log, all at the zip's root. Built with every Windows build, or alone by
#   cmake --build --preset windows --target release

set(PELLORAN_RELEASE_DIR ${CMAKE_BINARY_DIR}/release)
set(PELLORAN_RELEASE_ZIP ${PELLORAN_RELEASE_DIR}/pelloran-${PROJECT_VERSION}-win64.zip)
set(PELLORAN_RELEASE_FILES pelloran.exe pelloran.wdx64 pelloran.wdx pluginst.inf readme.txt
                           license.txt changes.txt)

# pelloran_add_release(): the `release` target, once the programs' targets exist.
function(pelloran_add_release)
  if(NOT (TARGET pelloran AND TARGET pelloran_plugin AND TARGET pelloran_plugin32))
    return()
  endif()
  set(stage ${PELLORAN_RELEASE_DIR}/stage)
  set(texts ${PELLORAN_RELEASE_DIR}/texts)
  # The file manager reads these on Windows: CR LF line ends.
  configure_file(${PROJECT_SOURCE_DIR}/plugin/pluginst.inf.in ${texts}/pluginst.inf @ONLY
                 NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/plugin/readme.txt.in ${texts}/readme.txt @ONLY
                 NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${texts}/license.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/CHANGELOG.md ${texts}/changes.txt @ONLY
                 NEWLINE_STYLE CRLF)
  add_custom_command(
    OUTPUT ${PELLORAN_RELEASE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${PELLORAN_RELEASE_ZIP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:pelloran> $<TARGET_FILE:pelloran_plugin>
            ${PELLORAN_PLUGIN32} ${texts}/pluginst.inf ${texts}/readme.txt ${texts}/license.txt
            ${texts}/changes.txt ${stage}
    COMMAND ${CMAKE_COMMAND} -E chdir ${stage}
            ${CMAKE_COMMAND} -E tar cf ${PELLORAN_RELEASE_ZIP} --format=zip ${PELLORAN_RELEASE_FILES}
    DEPENDS pelloran pelloran_plugin ${PELLORAN_PLUGIN32} ${texts}/pluginst.inf ${texts}/readme.txt
            ${texts}/license.txt ${texts}/changes.txt
    COMMENT "Packing pelloran-${PROJECT_VERSION}-win64.zip"
    VERBATIM)
  add_custom_target(release ALL DEPENDS ${PELLORAN_RELEASE_ZIP})
  add_dependencies(release pelloran_plugin32)
endfunction()
