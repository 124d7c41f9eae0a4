# Read by CPack once per generator, before it installs into its staging tree.
#
# Every archive is the same bytes from every build of one commit, whenever,
# wherever and by whomever it is made: its files carry the commit's time
# (SOURCE_DATE_EPOCH, which CPack's own archive writer and the scripts here
# take), fixed owners and modes, in name order, and no build path is in the
# programs (CMakeLists.txt, the MinGW-w64 toolchain).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  # The commit's time, when the tree is a git checkout of its own (a tree
  # unpacked inside some other repository must not take that one's); else
  # the time the tree's files carry, as a source archive keeps them.
  set(epoch "")
  execute_process(COMMAND git -C ${CPACK_KORVALE_SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  if(NOT failed)
    file(REAL_PATH ${top} top)
    file(REAL_PATH ${CPACK_KORVALE_SOURCE_DIR} source)
    if(top STREQUAL source)
      execute_process(COMMAND git -C ${CPACK_KORVALE_SOURCE_DIR} log -1 --format=%ct
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(NOT epoch)
    file(TIMESTAMP ${CPACK_KORVALE_SOURCE_DIR}/CMakeLists.txt epoch "%s" UTC)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()

# Modes and times of the staging tree set, and for the .deb Debian's own
# files added to it (cmake/release_stage.cmake); then the archive written
# again where CPack's own would depend on the build
# (cmake/release_archive.cmake).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/release_stage.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/release_archive.cmake)
if(CPACK_GENERATOR STREQUAL "DEB")
  # Where Debian's own packages put their commands, pages and documents:
  # /usr/bin, /usr/share/man, /usr/share/doc/korvale. The archives hold the
  # same tree under their top directory.
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
endif()
