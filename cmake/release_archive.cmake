# CPack's post-build script: the archive CPack wrote is written again from
# the same staging tree (its times and modes already set,
# cmake/release_stage.cmake) before CPack moves it to the package directory,
# where CPack's own would depend on the build:
# - the .tar.gz and the .zip hold the files in the order the file system
#   lists them; here they are in name order, owned by root, with no time or
#   owner of the build in the compressed stream;
# - the .deb's outer members carry the builder's umask in their modes;
#   Debian's dpkg-deb writes them fixed, from CPack's control files.
set(stage ${CPACK_TEMPORARY_DIRECTORY})
get_filename_component(top ${stage} NAME)
get_filename_component(parent ${stage} DIRECTORY)
foreach(archive ${CPACK_PACKAGE_FILES})
  if(archive MATCHES "\\.deb$")
    # CPack leaves its own parts of the package at the top of the tree,
    # where the package itself installs no file.
    file(GLOB parts LIST_DIRECTORIES false ${stage}/*)
    file(REMOVE ${parts})
    set(control ${stage}/DEBIAN)
    execute_process(COMMAND dpkg-deb --control ${archive} ${control} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND chmod -R u=rwX,go=rX ${control} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE ${archive})
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${stage} ${archive}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${control})
  elseif(archive MATCHES "\\.tar\\.gz$")
    file(REMOVE ${archive})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                            tar --create --file=- --format=gnu --sort=name --owner=0 --group=0
                            --numeric-owner ${top}
                    COMMAND ${CMAKE_COMMAND} -E env --unset=GZIP gzip -9 --no-name
                    WORKING_DIRECTORY ${parent} OUTPUT_FILE ${archive} COMMAND_ERROR_IS_FATAL ANY)
  elseif(archive MATCHES "\\.zip$")
    file(REMOVE ${archive})
    # Only files, no directory entries; no extra fields (they hold owners);
    # the DOS times a zip stores are local times, so the zone is fixed.
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${parent} ${stage}/*)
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
