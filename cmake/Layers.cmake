# quillion_layer(<target> <folder>...)
# Gives <target> the include root of its own folders and of nothing else. Every header is
# named from the project root ("engine/Layout.h"), so the project root as an include path
# would let any code include any folder. Instead each target gets a staging folder of its
# own in the build tree, ${PROJECT_BINARY_DIR}/include/<target>, holding a link per folder
# back to the sources, as its PUBLIC include path: a target sees its own folders and those
# of the targets it links, and an include going against the layering fails to compile.
function(quillion_layer target)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root})
  # A link left from an earlier configuration (a folder since taken off the list) would
  # still let the target see that folder.
  file(GLOB links LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(link IN LISTS links)
    if(NOT link IN_LIST ARGN)
      file(REMOVE ${root}/${link})
    endif()
  endforeach()
  foreach(folder IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
      message(FATAL_ERROR "quillion_layer(${target}): no folder ${folder}")
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC quillion_defaults PRIVATE quillion_warnings)
endfunction()
