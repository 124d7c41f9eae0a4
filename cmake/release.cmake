# The whole release, from one command run anywhere:
#
#   cmake -P cmake/release.cmake
#
# A workflow of CMake's covers one configure preset, so one host; this runs
# the release workflow of each (release-default, release-aarch64,
# release-windows: configure, build, every test, then the package preset,
# which writes the host's archives into build/release/). Then it adds the
# jury's archives and the statement PDFs that the x86-64 build made (its
# build step makes the `packages` target too) and SHA256SUMS over all of it.
# build/release/ is emptied first, so that it holds this release only.
cmake_minimum_required(VERSION 3.25)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(release ${source}/build/release)

file(REMOVE_RECURSE ${release})
foreach(host default aarch64 windows)
  message(STATUS "== release-${host}")
  execute_process(COMMAND ${CMAKE_COMMAND} --workflow --preset release-${host}
                  WORKING_DIRECTORY ${source} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# CPack's staging trees.
file(REMOVE_RECURSE ${release}/_CPack_Packages)

set(packages ${source}/build/default/packages)
file(GLOB archives ${packages}/*.zip)
# problem.pdf, or problem.LANG.pdf beside it: korvale-statement.pdf and
# korvale-statement.LANG.pdf.
file(GLOB statements ${packages}/kattis/korvale/problem_statement/*.pdf)
if(NOT archives OR NOT statements)
  message(FATAL_ERROR "no jury archive or no statement PDF under ${packages} (pdflatex and zip are needed)")
endif()
file(COPY ${archives} DESTINATION ${release})
foreach(statement ${statements})
  get_filename_component(name ${statement} NAME)
  string(REGEX REPLACE "^problem" "korvale-statement" name ${name})
  configure_file(${statement} ${release}/${name} COPYONLY)
endforeach()

# In sha256sum's own form: `sha256sum -c SHA256SUMS` checks them.
file(GLOB files LIST_DIRECTORIES false RELATIVE ${release} ${release}/*)
set(sums "")
foreach(file ${files})
  file(SHA256 ${release}/${file} sum)
  string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE ${release}/SHA256SUMS "${sums}")
message(STATUS "== release in ${release}:")
foreach(file ${files} SHA256SUMS)
  message(STATUS "   ${file}")
endforeach()
