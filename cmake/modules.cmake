# Each folder is two libraries: vestramo_NAME_procedures, which links no widget library,
# and vestramo_NAME_windows, which links the widgets and the folder's procedures;
# vestramo_NAME is both. scripts/check-layers says which files are on the window side
# (a window, a procedure on windows); CMake reads its list at configure time, and the
# build checks that no file changed sides since.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VESTRAMO_SIDES ${CMAKE_BINARY_DIR}/layers/windows.txt)
execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-layers --sides ${VESTRAMO_SIDES}
                        ${CMAKE_SOURCE_DIR}
                RESULT_VARIABLE sides_failed)
if(sides_failed)
  message(FATAL_ERROR "scripts/check-layers --sides failed")
endif()
file(STRINGS ${VESTRAMO_SIDES} VESTRAMO_WINDOW_FILES)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VESTRAMO_SIDES} ${CMAKE_SOURCE_DIR}/scripts/check-layers)

# vestramo_include_tree(TARGET NAME SIDE HEADERS): TARGET and what links it see the HEADERS
# of folder NAME, and only them, as "NAME/header.h": a folder sees the headers of the
# libraries it links, so that including a folder above it, or a window header from a
# procedure, fails to compile.
function(vestramo_include_tree target name side)
  set(dir ${CMAKE_BINARY_DIR}/include/${name}/${side})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir}/${name})
  foreach(header IN LISTS ARGN)
    get_filename_component(file ${header} NAME)
    file(CREATE_LINK ${header} ${dir}/${name}/${file} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${dir})
  else()
    target_include_directories(${target} PUBLIC ${dir})
  endif()
endfunction()

# vestramo_side(TARGET SOURCES PUBLIC... PRIVATE...): a static library of SOURCES, or an
# interface library that only passes its dependencies on when there are none.
function(vestramo_side target sources public private)
  list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_link_libraries(${target} PUBLIC ${public} PRIVATE ${private})
    # The whole side of a folder is one compilation: the Qt headers are parsed once per
    # side, and two files that give a file-local helper the same name fail to build as
    # soon as the second one appears, on every machine alike.
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    add_dependencies(${target} vestramo_sides)
  else()
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${public} ${private})
  endif()
endfunction()

# vestramo_module(NAME [PUBLIC deps...] [PRIVATE deps...] [WIDGETS items...]): the folder
# NAME becomes its two libraries; a dependency is a folder's name (the procedures link its
# procedures, the windows its windows) or any other link item; WIDGETS are linked by the
# window side only. A folder links each folder it includes, PUBLIC when its headers
# include it, PRIVATE otherwise (scripts/check-layers holds these lists to the includes
# and to the layer order). Sources are globbed so that adding a file needs no edit here.
function(vestramo_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "PUBLIC;PRIVATE;WIDGETS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vestramo_module(${name}): say PUBLIC or PRIVATE before ${arg_UNPARSED_ARGUMENTS}")
  endif()
  foreach(scope PUBLIC PRIVATE)
    foreach(side procedures windows)
      set(${side}_${scope})
    endforeach()
    foreach(dep IN LISTS arg_${scope})
      if(TARGET vestramo_${dep})
        list(APPEND procedures_${scope} vestramo_${dep}_procedures)
        list(APPEND windows_${scope} vestramo_${dep}_windows)
      else()
        list(APPEND procedures_${scope} ${dep})
        if(scope STREQUAL "PRIVATE")
          list(APPEND windows_PRIVATE ${dep})
        endif()
      endif()
    endforeach()
  endforeach()
  file(GLOB files CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${name}/*.cpp ${CMAKE_SOURCE_DIR}/${name}/*.h ${CMAKE_SOURCE_DIR}/${name}/*.qrc)
  set(procedures)
  set(windows)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${file})
    if(path IN_LIST VESTRAMO_WINDOW_FILES OR path MATCHES "\\.qrc$")
      list(APPEND windows ${file})
    else()
      list(APPEND procedures ${file})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VESTRAMO_SOURCES ${files})

  vestramo_side(vestramo_${name}_procedures "${procedures}" "${procedures_PUBLIC}" "${procedures_PRIVATE}")
  list(FILTER procedures INCLUDE REGEX "\\.h$")
  vestramo_include_tree(vestramo_${name}_procedures ${name} procedures ${procedures})

  vestramo_side(vestramo_${name}_windows "${windows}"
                "vestramo_${name}_procedures;${windows_PUBLIC};${arg_WIDGETS}" "${windows_PRIVATE}")
  list(FILTER windows INCLUDE REGEX "\\.h$")
  vestramo_include_tree(vestramo_${name}_windows ${name} windows ${windows})

  add_library(vestramo_${name} INTERFACE)
  target_link_libraries(vestramo_${name} INTERFACE vestramo_${name}_windows)
endfunction()

# The check that no file changed sides since CMake read them, run when a source changes
# before the libraries build; call once all the folders are declared.
function(vestramo_check_sides)
  get_property(sources GLOBAL PROPERTY VESTRAMO_SOURCES)
  set(stamp ${CMAKE_BINARY_DIR}/layers/sides.stamp)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-layers --sides-unchanged
                             ${VESTRAMO_SIDES} ${CMAKE_SOURCE_DIR}
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/scripts/check-layers
                     COMMENT "Checking the sides of the folders' files" VERBATIM)
  add_custom_target(vestramo_sides DEPENDS ${stamp})
endfunction()

# vestramo_link_included(TARGET SOURCE): links a test or benchmark program, which may
# include any folder, with the library of each folder that SOURCE includes, directly or
# through the headers of tests/ and bench/ it includes, however deep (a fixture that
# includes the test support). The build script configures before every build, so an
# include added later is seen.
function(vestramo_link_included target source)
  get_filename_component(dir ${source} DIRECTORY)
  get_filename_component(folder ${dir} NAME)
  set(pending ${source})
  set(seen)
  set(libs)
  while(pending)
    list(POP_FRONT pending file)
    if(file IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${file})
    get_filename_component(here ${file} DIRECTORY)
    file(STRINGS ${file} lines REGEX "^#include \"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(header MATCHES "^([a-z_]+)/")
        if(CMAKE_MATCH_1 STREQUAL "demo")
          list(APPEND libs vestramo_demo_lib)
        elseif(TARGET vestramo_${CMAKE_MATCH_1})
          list(APPEND libs vestramo_${CMAKE_MATCH_1})
        endif()
      endif()
      if(NOT header MATCHES "\\.h$")
        continue()
      endif()
      # A header beside the includer, of the program's own folder (named with or without
      # the folder: "bench/famille.h"), of tests/, or named from the source root.
      string(REGEX REPLACE "^${folder}/" "" own "${header}")
      foreach(candidate ${here}/${header} ${dir}/${own} ${CMAKE_SOURCE_DIR}/tests/${header}
                        ${CMAKE_SOURCE_DIR}/${header})
        if(EXISTS ${candidate})
          file(REAL_PATH ${candidate} candidate)
          if(candidate MATCHES "^${CMAKE_SOURCE_DIR}/(tests|bench)/")
            list(APPEND pending ${candidate})
          endif()
          break()
        endif()
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES libs)
  target_link_libraries(${target} PRIVATE ${libs})
endfunction()
