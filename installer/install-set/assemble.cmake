# Assembles the install set: cmake -DMANIFEST=... -DSET_DIR=... -DMSCOMPRESS=... -P assemble.cmake
#
# Manifest lines:
#   run|<command>                  the program to offer at the end (line 0 of files.stp)
#   set|<source>|<name>            a file of the set itself (installer, library, scripts)
#   copy|<source>|<destination>    a file to install, shipped as it is
#   szdd|<source>|<destination>    a file to install, shipped compressed; its name in
#                                  the set has the last character replaced by "_"
# files.stp is written from the manifest, so it names exactly what the set holds.
cmake_minimum_required(VERSION 3.25)

file(STRINGS "${MANIFEST}" lines)
file(REMOVE_RECURSE "${SET_DIR}")
file(MAKE_DIRECTORY "${SET_DIR}")
set(work "${SET_DIR}.work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

set(files_stp "")
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 0 pack)
  list(GET fields 1 source)
  if(pack STREQUAL "run")
    string(APPEND files_stp "${source}\n")
    continue()
  endif()
  list(GET fields 2 destination)
  if(pack STREQUAL "set")
    file(COPY_FILE "${source}" "${SET_DIR}/${destination}")
    continue()
  endif()
  get_filename_component(name "${destination}" NAME)
  if(pack STREQUAL "szdd")
    file(SIZE "${source}" size)
    if(size LESS 16)
      # mscompress 0.4 writes a wrong body for anything shorter.
      message(FATAL_ERROR "${source}: too short to ship compressed")
    endif()
    file(COPY_FILE "${source}" "${work}/${name}")
    execute_process(COMMAND "${MSCOMPRESS}" "${name}" WORKING_DIRECTORY "${work}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "mscompress failed on ${source}")
    endif()
    string(REGEX REPLACE ".$" "_" packed "${name}")
    file(RENAME "${work}/${name}_" "${SET_DIR}/${packed}")
    execute_process(COMMAND test -x "${source}" RESULT_VARIABLE not_executable)
    if(not_executable EQUAL 0)
      # The installer makes a destination executable when its source is.
      file(CHMOD "${SET_DIR}/${packed}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
           GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
    string(APPEND files_stp "${packed}\n${destination}\n")
  else()
    file(COPY "${source}" DESTINATION "${SET_DIR}")
    string(APPEND files_stp "${name}\n${destination}\n")
  endif()
endforeach()
file(REMOVE_RECURSE "${work}")
file(WRITE "${SET_DIR}/files.stp" "${files_stp}")
message(STATUS "Install set: ${SET_DIR}")
