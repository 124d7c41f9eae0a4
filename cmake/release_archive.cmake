# CPack's post-build script for the .tar.gz and the .zip: the archive CPack
# wrote is written again from the same staging tree (its times and modes
# already set, cmake/release_stage.cmake) with its entries in name order,
# owned by root, with no time or owner of the build in the compressed
# stream, before CPack moves it to the package directory.
get_filename_component(top ${CPACK_TEMPORARY_DIRECTORY} NAME)
get_filename_component(parent ${CPACK_TEMPORARY_DIRECTORY} DIRECTORY)
foreach(archive ${CPACK_PACKAGE_FILES})
  file(REMOVE ${archive})
  if(archive MATCHES "\\.tar\\.gz$")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                            tar --create --file=- --format=gnu --sort=name --owner=0 --group=0
                            --numeric-owner ${top}
                    COMMAND ${CMAKE_COMMAND} -E env --unset=GZIP gzip -9 --no-name
                    WORKING_DIRECTORY ${parent} OUTPUT_FILE ${archive} COMMAND_ERROR_IS_FATAL ANY)
  elseif(archive MATCHES "\\.zip$")
    # Only files, no directory entries; no extra fields (they hold owners);
    # the DOS times a zip stores are local times, so the zone is fixed.
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${parent} ${CPACK_TEMPORARY_DIRECTORY}/*)
    list(SORT files)
    list(JOIN files "\n" names)
    file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/zip-names "${names}\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -q -9 -X -D ${archive} -@
                    WORKING_DIRECTORY ${parent} INPUT_FILE ${CPACK_TOPLEVEL_DIRECTORY}/zip-names
                    COMMAND_ERROR_IS_FATAL ANY)
  else()
    message(FATAL_ERROR "release_archive.cmake: no rule for ${archive}")
  endif()
endforeach()
