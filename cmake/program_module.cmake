# prv_program_module(<target> <file name> SOURCES ... DEPS ...): a part of the
# program built as a shared module, lib<file name>.so in the program
# directory (bin/ of the build, beside the programs that open it), shipped by
# the install set and the package. Only its exports of default visibility
# show; the static libraries linked in stay its own.
function(prv_program_module target file_name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${M_DEPS})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${file_name} PREFIX lib
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  set_property(GLOBAL APPEND PROPERTY PRV_INSTALL_SET_TARGETS ${target})
endfunction()
