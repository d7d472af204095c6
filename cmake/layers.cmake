# tamrix_layer(NAME FOLDER SOURCES... [DEPENDS LIBRARY...])
#
# One layer of the program: a static library of the sources of FOLDER, built
# against the layers it DEPENDS on. Its headers are reached as "FOLDER/x.h"
# through an include root that holds FOLDER alone (a link to it in the build
# tree), and a layer passes on its root only to the layers above it. So a file
# can include the headers of its own layer and of those below, and an include
# of a higher layer's header is an error:
#     pager/render.cpp: fatal error: viewer/loading.h: No such file or directory
function(tamrix_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "DEPENDS")
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  add_library(${name} STATIC ${layer_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${layer_DEPENDS})
endfunction()
