# Each folder of the tree is a room, built as a target of its own. A room's
# headers are reachable only from the targets that link it: its folder is
# offered under an include root of its own in the build tree, so that an
# include of a room that a target does not link fails to compile, and the
# links in each CMakeLists.txt are the rooms' real dependencies.
#
#   room_headers(target folder)        the whole folder, e.g. console/screen
#   room_headers(target folder FILES)  only the headers at the folder's top
#                                      (a facade whose sub-rooms are their own)
function(room_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/rooms/${target})
  if(ARGN STREQUAL "FILES")
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR}/${folder} ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(header ${headers})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder}/${header} ${root}/${folder}/${header} SYMBOLIC)
    endforeach()
  else()
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
