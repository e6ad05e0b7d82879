# The help pages as resources of a program: tacmon_add_help_pages(<target>)
# adds help.rc to the target, with the pages from this folder and the
# pictures drawn at build time.
include_guard(GLOBAL)

find_program(TACMON_CONVERT NAMES convert-im6.q16 convert)
if(NOT TACMON_CONVERT)
  message(FATAL_ERROR "ImageMagick's convert not found: install imagemagick (make setup)")
endif()

set(TACMON_HELP_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")
set(TACMON_HELP_PICTURE_DIR ${CMAKE_BINARY_DIR}/help-pictures CACHE INTERNAL "")
set(TACMON_HELP_PAGES ABOUT.HTM PREFERENCE.HTM MONITOR.HTM OVERCLOCK.HTM SMARTFAN.HTM TEMPERATURE.HTM
    COREVOLTAGE.HTM MEMORYVOLTAGE.HTM BUSVOLTAGE.HTM)
set(TACMON_HELP_PICTURES DLG.BMP BLUE.GIF RED.GIF WHITE.GIF TOOL.GIF)

set(_help_picture_files "")
foreach(p ${TACMON_HELP_PICTURES})
  list(APPEND _help_picture_files ${TACMON_HELP_PICTURE_DIR}/${p})
endforeach()
add_custom_command(
  OUTPUT ${_help_picture_files}
  COMMAND bash ${TACMON_HELP_DIR}/gen-help-pictures.sh ${TACMON_HELP_PICTURE_DIR} ${TACMON_CONVERT}
  DEPENDS ${TACMON_HELP_DIR}/gen-help-pictures.sh
  COMMENT "Drawing the help pictures"
  VERBATIM)
add_custom_target(tacmon_help_pictures DEPENDS ${_help_picture_files})

function(tacmon_add_help_pages target)
  set(rc ${TACMON_HELP_DIR}/help.rc)
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} tacmon_help_pictures)
  set(deps "")
  foreach(p ${TACMON_HELP_PAGES})
    list(APPEND deps ${TACMON_HELP_DIR}/${p})
  endforeach()
  foreach(p ${TACMON_HELP_PICTURES})
    list(APPEND deps ${TACMON_HELP_PICTURE_DIR}/${p})
  endforeach()
  set_property(SOURCE ${rc} APPEND PROPERTY INCLUDE_DIRECTORIES ${TACMON_HELP_DIR} ${TACMON_HELP_PICTURE_DIR})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${deps})
endfunction()
