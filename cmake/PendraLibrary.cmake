# One library target per source folder. Sources are globbed so that adding a unit is adding its
# two files; CONFIGURE_DEPENDS makes a new file trigger a re-configure. A folder without sources yet
# gives an interface library with the same name and links, so its users build unchanged.
function(pendra_add_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp"
      "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# A program that loads the browser engine's library (platform/CMakeLists.txt): the library takes
# the platform's symbols from the program, so the program exports them and holds every unit of the
# browser's own libraries (from a static archive it would get only the units it calls itself).
function(pendra_host_browser_engine target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" "$<TARGET_FILE:pendra_browser>"
    "$<TARGET_FILE:pendra_browser_widgets>" "LINKER:--no-whole-archive")
  add_dependencies(${target} pendra_browser_engine)
endfunction()
