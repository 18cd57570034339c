# The install set: <build>/install-set/ with the installer, libgrpdde32.so, the
# install scripts and the files they install. Defined once every directory has
# been read, so that it takes the programs that exist.
#
# Other directories add what the program directory should hold with
#   set_property(GLOBAL APPEND PROPERTY PRV_INSTALL_SET_TARGETS <target>)   (language libraries, modules)
#   set_property(GLOBAL APPEND PROPERTY PRV_INSTALL_SET_DATA <file>)        (icons, help)
# Data files are shipped SZDD-compressed, libraries as they are.
function(prv_define_install_set installer_source_dir)
  if(NOT TARGET installer OR NOT TARGET grpdde32)
    return()
  endif()
  find_program(PRV_MSCOMPRESS mscompress)
  if(NOT PRV_MSCOMPRESS)
    message(STATUS "mscompress not found (Debian package mscompress): no install-set target")
    return()
  endif()
  if(TARGET prvln32)
    set(program prvln32)
  elseif(TARGET prvln32-check)
    set(program prvln32-check)
  else()
    message(STATUS "No mail checker program yet: no install-set target")
    return()
  endif()

  set(set_dir ${CMAKE_BINARY_DIR}/install-set)
  set(generated ${CMAKE_BINARY_DIR}/install-set-files)
  set(PRV_PROGRAM ${program})
  configure_file(${installer_source_dir}/install-set/language.stp.in ${generated}/eng.stp @ONLY)
  configure_file(${installer_source_dir}/install-set/language.stp.in ${generated}/default.stp @ONLY)

  set(manifest "run|${program}\n")
  string(APPEND manifest "set|$<TARGET_FILE:installer>|installer\n")
  string(APPEND manifest "set|$<TARGET_FILE:grpdde32>|$<TARGET_SONAME_FILE_NAME:grpdde32>\n")
  string(APPEND manifest "set|${generated}/eng.stp|eng.stp\n")
  string(APPEND manifest "set|${generated}/default.stp|default.stp\n")
  string(APPEND manifest "szdd|$<TARGET_FILE:${program}>|${program}\n")
  string(APPEND manifest "szdd|${installer_source_dir}/install-set/prvln32.svg|prvln32.svg\n")
  set(depends installer grpdde32 ${program})

  get_property(extra_targets GLOBAL PROPERTY PRV_INSTALL_SET_TARGETS)
  foreach(target IN LISTS extra_targets)
    if(TARGET ${target})
      string(APPEND manifest "copy|$<TARGET_FILE:${target}>|$<TARGET_FILE_NAME:${target}>\n")
      list(APPEND depends ${target})
    endif()
  endforeach()
  get_property(extra_data GLOBAL PROPERTY PRV_INSTALL_SET_DATA)
  foreach(data IN LISTS extra_data)
    get_filename_component(name ${data} NAME)
    string(APPEND manifest "szdd|${data}|${name}\n")
  endforeach()

  file(GENERATE OUTPUT ${generated}/manifest.txt CONTENT "${manifest}")
  add_custom_target(install-set
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${generated}/manifest.txt -DSET_DIR=${set_dir}
            -DMSCOMPRESS=${PRV_MSCOMPRESS} -P ${installer_source_dir}/install-set/assemble.cmake
    DEPENDS ${depends} ${installer_source_dir}/install-set/assemble.cmake
    COMMENT "Assembling the install set in ${set_dir}"
    VERBATIM)
endfunction()
