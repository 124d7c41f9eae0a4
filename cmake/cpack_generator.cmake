# Read by CPack once per generator. The programs' names are generic (solver,
# checker, generator), so the .deb keeps them out of the system's own bin
# directory; the archives hold them under their top directory.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /opt/korvale)
endif()
