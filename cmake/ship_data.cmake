# prv_ship_data(<target> <file>...): files that <target> writes into the
# program directory go into the install set too, and the install set waits
# for them. The install set is defined by a deferred call of its own, which
# may come after ours: then we look once more after it. (A deferred call
# reads its arguments when it runs, hence the EVAL.)
function(prv_ship_data target)
  foreach(file IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY PRV_INSTALL_SET_DATA ${file})
  endforeach()
  prv_defer_install_set_wait(${target} first)
endfunction()

function(prv_defer_install_set_wait target round)
  cmake_language(EVAL CODE "
    cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL prv_install_set_wait_for ${target} ${round})")
endfunction()

function(prv_install_set_wait_for target round)
  if(TARGET install-set)
    add_dependencies(install-set ${target})
  elseif(round STREQUAL "first")
    prv_defer_install_set_wait(${target} last)
  endif()
endfunction()
