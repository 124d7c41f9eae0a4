# What `cmake --install` lays out and the release archives CPack makes of it:
# the programs under bin/ as korvale-NAME, on POSIX hosts their manual pages under
# share/man/man1/, and under share/doc/korvale/ the programs' reference
# (doc/programs.md, which says what the installed programs do; the README
# is about the source tree), both licences and the example task. Archives are named korvale-VERSION-SYSTEM-PROCESSOR after
# the target, not the build host, so a cross build names its own:
# Linux-x86_64, Linux-aarch64, win64. How each archive is made the same bytes
# on every build is in cmake/cpack_generator.cmake.
include(GNUInstallDirs)

# Directories the install makes are the same whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The two programs, and the jury's where this host builds them, each
# installed as korvale-NAME (its underscores made hyphens, as commands are
# spelled): solver, checker and gen are common words, and a command on the
# system's path must not take another package's name. The build keeps the
# programs' own names.
set(korvale_installed solver checker)
set(korvale_jury kattis_validator testlib_checker cms_checker gen input_validator)
if(TARGET input_validator)
  list(APPEND korvale_installed ${korvale_jury})
endif()
foreach(program ${korvale_installed})
  string(REPLACE "_" "-" installed korvale-${program})
  set(installed ${installed}${CMAKE_EXECUTABLE_SUFFIX})
  install(PROGRAMS $<TARGET_FILE:${program}> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME ${installed})
  # Stripped as an installed target is, which install(PROGRAMS) is not.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${installed}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endforeach()

install(FILES doc/programs.md LICENSE LICENSE-CC-BY-SA-4.0 DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES example/korvale.in DESTINATION ${CMAKE_INSTALL_DOCDIR}/example)

# Manual pages where there is a man to read them, under the installed
# names. The jury's programs share one page; `man korvale-gen` and the
# others find it through a one-line page of their own.
if(NOT WIN32)
  install(FILES man/korvale-solver.1 man/korvale-checker.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(TARGET input_validator)
    install(FILES man/korvale-jury.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    foreach(program ${korvale_jury})
      string(REPLACE "_" "-" installed korvale-${program})
      file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/man/${installed}.1 ".so man1/korvale-jury.1\n")
      install(FILES ${CMAKE_CURRENT_BINARY_DIR}/man/${installed}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    endforeach()
  endif()
endif()

set(KORVALE_MAINTAINER "The korvale project" CACHE STRING
    "Who makes the .deb, \"Name <address>\": its Maintainer field and its changelog's signature")

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The korvale project")
set(CPACK_PACKAGE_CONTACT ${KORVALE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solver and checker of a contest task on a Fibonacci-like sequence")
set(CPACK_PACKAGE_DESCRIPTION [=[
A sequence of positive integers follows the rule a[i] = a[i-1] + a[i-2].
Given an index N and a value M, the task asks how many pairs (a[1], a[2])
make a[N] equal to M, and for one such pair when there is any.

The solver reads the task file korvale.in and writes the answer file
korvale.out: the count and the pair with the smallest a[1]. The checker
works the true count out on its own, takes any right pair, and prints its
verdict. Both are console programs, linked statically, that report failures
by DOS error codes and exit statuses, the same on every host.

The package also holds the jury's programs: the output validators for
Kattis and DOMjudge, testlib-based systems and CMS, the test generator and
the input validator. Every command is named korvale-NAME: korvale-solver,
korvale-checker, korvale-kattis-validator and so on.
]=])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/doc/programs.md)
set(CPACK_STRIP_FILES ON)
# Read by CPack's scripts: the tree that holds the licences, the changelog
# and the commit whose time the archives carry.
set(CPACK_KORVALE_SOURCE_DIR ${PROJECT_SOURCE_DIR})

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
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  # Every program is linked statically: the package depends on nothing.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_generator.cmake)
include(CPack)
