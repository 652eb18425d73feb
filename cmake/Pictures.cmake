# tarvel_embed_pictures(target [id png-file]...): builds the PNG files into
# target as its table of pictures, which the toolkit's findPictureResource
# reads on platforms without resources (gui/PictureTable_posix.h). The table
# is a C++ source generated at build time by EmbedPictures.cmake. Every
# program or module that links the toolkit there calls this once, with no
# pairs when it has no pictures. Paths are relative to the calling folder.
set(TARVEL_EMBED_PICTURES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedPictures.cmake)

function(tarvel_embed_pictures target)
  set(pairs ${ARGN})
  list(LENGTH pairs length)
  math(EXPR odd "${length} % 2")
  if(odd)
    message(FATAL_ERROR "tarvel_embed_pictures(${target}): an id without a file")
  endif()
  set(entries "")
  set(files "")
  while(pairs)
    list(POP_FRONT pairs id file)
    if(NOT id MATCHES "^[0-9]+$" OR id GREATER 65535)
      message(FATAL_ERROR "tarvel_embed_pictures(${target}): '${id}' is not a picture number")
    endif()
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND entries "${id}=${file}")
    list(APPEND files ${file})
  endwhile()
  # The list travels to the script as one argument, joined by "|".
  string(REPLACE ";" "|" joined "${entries}")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_pictures.cpp)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DPICTURES=${joined} -P ${TARVEL_EMBED_PICTURES_SCRIPT}
    DEPENDS ${files} ${TARVEL_EMBED_PICTURES_SCRIPT}
    COMMENT "Building the pictures into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# The editor's five pictures (resources/tarvel.rc on Windows), for the
# module and for the test programs that draw them.
set(TARVEL_EDITOR_PICTURES
  128 ${CMAKE_CURRENT_LIST_DIR}/../resources/background.png
  129 ${CMAKE_CURRENT_LIST_DIR}/../resources/knob.png
  130 ${CMAKE_CURRENT_LIST_DIR}/../resources/button_enable.png
  131 ${CMAKE_CURRENT_LIST_DIR}/../resources/button_mode.png
  132 ${CMAKE_CURRENT_LIST_DIR}/../resources/mode_picture.png)
