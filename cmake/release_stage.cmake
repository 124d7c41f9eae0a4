# CPack's pre-build script: run on the staging tree of every generator,
# after the install and before the archive is written.
#
# The .deb gets the files Debian expects of every package, in Debian's own
# place whatever the install prefix: /usr/share/doc/korvale/copyright, in
# Debian's machine-readable form with both licences' texts, and
# changelog.gz, from cmake/deb/, signed by the maintainer and dated by the
# commit.
#
# Then every file and directory of the tree takes the commit's time and
# modes that do not depend on the builder's umask: 755 for directories and
# programs, 644 for the others.
set(stage ${CPACK_TEMPORARY_DIRECTORY})
set(source ${CPACK_KORVALE_SOURCE_DIR})

# A licence's text as the body of a copyright file's License paragraph:
# every line indented by one space, an empty line written " .".
function(korvale_license_body file from out)
  file(READ ${file} text)
  string(FIND "${text}" "${from}" start)
  string(SUBSTRING "${text}" ${start} -1 text)
  string(STRIP "${text}" text)
  string(REPLACE "\t" " " text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  # Twice, since one pass leaves every second of two empty lines in a row.
  foreach(pass 1 2)
    string(REPLACE "\n \n" "\n .\n" text "${text}")
  endforeach()
  set(${out} " ${text}\n" PARENT_SCOPE)
endfunction()

if(CPACK_GENERATOR STREQUAL "DEB")
  set(doc ${stage}/usr/share/doc/${CPACK_PACKAGE_NAME})
  file(MAKE_DIRECTORY ${doc})

  file(STRINGS ${source}/LICENSE KORVALE_COPYRIGHT REGEX "^Copyright \\(c\\) ")
  string(REGEX REPLACE "^Copyright \\(c\\) " "" KORVALE_COPYRIGHT "${KORVALE_COPYRIGHT}")
  file(READ ${source}/cmake/deb/copyright copyright)
  string(CONFIGURE "${copyright}" copyright @ONLY)
  korvale_license_body(${source}/LICENSE "Permission is hereby granted" expat)
  korvale_license_body(${source}/LICENSE-CC-BY-SA-4.0 "Creative Commons" cc_by_sa)
  file(WRITE ${doc}/copyright "${copyright}\nLicense: Expat\n${expat}\nLicense: CC-BY-SA-4.0\n${cc_by_sa}")

  # The newest entry must be this version's: a version raised without an
  # entry of its own is refused rather than released under the old text.
  file(STRINGS ${source}/cmake/deb/changelog newest LIMIT_COUNT 1)
  if(NOT newest MATCHES "^${CPACK_PACKAGE_NAME} \\(${CPACK_PACKAGE_VERSION}\\) ")
    message(FATAL_ERROR "cmake/deb/changelog has no entry for version ${CPACK_PACKAGE_VERSION} at its top")
  endif()
  set(KORVALE_MAINTAINER ${CPACK_DEBIAN_PACKAGE_MAINTAINER})
  string(TIMESTAMP KORVALE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
  configure_file(${source}/cmake/deb/changelog ${CPACK_TOPLEVEL_DIRECTORY}/changelog @ONLY)
  execute_process(COMMAND gzip -9 --no-name --stdout ${CPACK_TOPLEVEL_DIRECTORY}/changelog
                  OUTPUT_FILE ${doc}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)

  # Debian's manual pages are compressed, as gzip -9n compresses them.
  file(GLOB pages ${stage}/usr/share/man/man1/*.1)
  foreach(page ${pages})
    execute_process(COMMAND gzip -9 --no-name ${page} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()

execute_process(COMMAND chmod -R u=rwX,go=rX ${stage} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find ${stage} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
                COMMAND_ERROR_IS_FATAL ANY)
