# cmake -DWORK=<dir with debian/control> -DFILES=<programs and modules> -DOUTPUT=<file> -P shlib_depends.cmake
# Writes the package's Depends as dpkg-shlibdeps finds them for the files,
# as a line that CPack reads (CPACK_PROJECT_CONFIG_FILE).
set(arguments)
foreach(file IN LISTS FILES)
  list(APPEND arguments "-e${file}")
endforeach()
execute_process(COMMAND dpkg-shlibdeps -O ${arguments}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE status OUTPUT_VARIABLE substvars ERROR_VARIABLE complaints)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${complaints}")
endif()
string(REGEX MATCH "shlibs:Depends=([^\n]*)" found "${substvars}")
file(WRITE ${OUTPUT} "set(CPACK_DEBIAN_PACKAGE_DEPENDS \"${CMAKE_MATCH_1}\")\n")
