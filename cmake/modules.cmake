# vestramo_module(NAME [PUBLIC deps...] [PRIVATE deps...]): the folder NAME becomes the
# library vestramo_NAME; a dependency is a folder's name or any other link item. A folder
# links each folder it includes, PUBLIC when its headers include it, PRIVATE otherwise
# (scripts/check-layers holds these lists to the includes and to the layer order).
# Sources are globbed so that adding a file needs no edit here; a folder without sources,
# or not there yet, is an interface library that only passes its dependencies on.
function(vestramo_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vestramo_module(${name}): say PUBLIC or PRIVATE before ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(scope PUBLIC PRIVATE)
    set(${scope})
    foreach(dep IN LISTS arg_${scope})
      if(TARGET vestramo_${dep})
        list(APPEND ${scope} vestramo_${dep})
      else()
        list(APPEND ${scope} ${dep})
      endif()
    endforeach()
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${name}/*.cpp ${CMAKE_SOURCE_DIR}/${name}/*.h
       ${CMAKE_SOURCE_DIR}/${name}/*.qrc)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
  if(sources)
    add_library(vestramo_${name} STATIC ${sources})
    target_include_directories(vestramo_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(vestramo_${name} PUBLIC ${PUBLIC} PRIVATE ${PRIVATE})
    # The whole folder is one compilation: the Qt headers are parsed once per folder, and
    # two files that give a file-local helper the same name fail to build as soon as the
    # second one appears, on every machine alike.
    set_target_properties(vestramo_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
  else()
    add_library(vestramo_${name} INTERFACE)
    target_include_directories(vestramo_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(vestramo_${name} INTERFACE ${PUBLIC} ${PRIVATE})
  endif()
endfunction()

# vestramo_link_included(TARGET SOURCE): links a test or benchmark program, which may
# include any folder, with the library of each folder that SOURCE includes, directly or
# through a header of its own folder or of tests/. The build script configures before
# every build, so an include added later is seen.
function(vestramo_link_included target source)
  get_filename_component(dir ${source} DIRECTORY)
  get_filename_component(folder ${dir} NAME)
  file(STRINGS ${source} lines REGEX "^#include \"")
  set(scanned ${lines})
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    # A header of its own folder, named with or without the folder ("bench/famille.h").
    string(REGEX REPLACE "^${folder}/" "" own "${header}")
    foreach(candidate ${dir}/${own} ${CMAKE_SOURCE_DIR}/tests/${header})
      if(header MATCHES "\\.h$" AND EXISTS ${candidate})
        file(STRINGS ${candidate} more REGEX "^#include \"")
        list(APPEND scanned ${more})
        break()
      endif()
    endforeach()
  endforeach()
  set(libs)
  foreach(line IN LISTS scanned)
    if(line MATCHES "^#include \"([a-z_]+)/")
      if(CMAKE_MATCH_1 STREQUAL "demo")
        list(APPEND libs vestramo_demo_lib)
      elseif(TARGET vestramo_${CMAKE_MATCH_1})
        list(APPEND libs vestramo_${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES libs)
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
