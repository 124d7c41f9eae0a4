# What `cmake --install` lays out and the release archives CPack makes of it:
# the programs under bin/, the README under share/doc/korvale/. Archives are
# named korvale-VERSION-SYSTEM-PROCESSOR after the target, not the build host,
# so a cross build names its own: Linux-x86_64, Linux-aarch64, win64.
include(GNUInstallDirs)

# The two programs, and the jury's where this host builds them.
set(korvale_installed solver checker)
foreach(program kattis_checker testlib_checker cms_checker generator validator)
  if(TARGET ${program})
    list(APPEND korvale_installed ${program})
    # Released programs need no shared library of the machine they land on.
    korvale_program(${program})
  endif()
endforeach()
install(TARGETS ${korvale_installed} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "korvale")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Solver and checker of the korvale contest task")
set(CPACK_PACKAGE_CONTACT "korvale maintainers <korvale@localhost>")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_DEBIAN_FILE_NAME ${CPACK_PACKAGE_FILE_NAME}.deb)
  # Debian's names for the processors the project builds for.
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  else()
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
  endif()
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  # Every program is linked statically: the package depends on nothing.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
  # The .deb installs under /opt/korvale (cmake/cpack_generator.cmake).
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_generator.cmake)
endif()
include(CPack)
