# A teacher's workbook in (cli/workbook.cpp): liborcus's zip and XML parsers
# (Debian: liborcus-dev), found as libraries so that a cross build finds its
# target's. Included by cli/ and by fuzz/, whose build has no Qt.
find_path(ORCUS_INCLUDE_DIR orcus/orcus_xlsx.hpp PATH_SUFFIXES liborcus-0.17 REQUIRED)
find_library(ORCUS_LIBRARY orcus-0.17 REQUIRED)
find_library(ORCUS_PARSER_LIBRARY orcus-parser-0.17 REQUIRED)
add_library(orcus INTERFACE IMPORTED)
set_target_properties(orcus PROPERTIES INTERFACE_LINK_LIBRARIES "${ORCUS_LIBRARY};${ORCUS_PARSER_LIBRARY}"
                                       INTERFACE_INCLUDE_DIRECTORIES "${ORCUS_INCLUDE_DIR}")
# Its parts' XML: expat (Debian: libexpat1-dev), found as a library too
# (CMake's FindEXPAT asks pkg-config first, which gives a cross build the
# host's).
find_path(XMLPARSER_INCLUDE_DIR expat.h REQUIRED)
find_library(XMLPARSER_LIBRARY expat REQUIRED)
add_library(expat UNKNOWN IMPORTED)
set_target_properties(expat PROPERTIES IMPORTED_LOCATION "${XMLPARSER_LIBRARY}" INTERFACE_INCLUDE_DIRECTORIES
                                                                             "${XMLPARSER_INCLUDE_DIR}")
