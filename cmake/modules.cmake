# Files per compilation batch of a library; 0 puts a whole folder in one batch, which
# shows every clash of file-local names at once.
set(VESTRAMO_UNITY_BATCH 8 CACHE STRING "Source files per unity batch of a library")

# vestramo_module(NAME DEPS...): the folder NAME becomes the library vestramo_NAME.
# Sources are globbed so that adding a file needs no edit here.
function(vestramo_module name)
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${name}/*.cpp ${CMAKE_SOURCE_DIR}/${name}/*.h
       ${CMAKE_SOURCE_DIR}/${name}/*.qrc)
  set(deps)
  foreach(dep IN LISTS ARGN)
    if(TARGET vestramo_${dep})
      list(APPEND deps vestramo_${dep})
    else()
      list(APPEND deps ${dep})
    endif()
  endforeach()
  list(FILTER sources INCLUDE REGEX "\\.(cpp|qrc)$")
  if(sources)
    add_library(vestramo_${name} STATIC ${sources})
    target_include_directories(vestramo_${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(vestramo_${name} PUBLIC ${deps})
    # The folder compiles in batches of files, each parsing the Qt headers once: names
    # in a file's anonymous namespace must therefore be unique within the folder.
    set_target_properties(vestramo_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VESTRAMO_UNITY_BATCH})
  else()
    add_library(vestramo_${name} INTERFACE)
    target_include_directories(vestramo_${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(vestramo_${name} INTERFACE ${deps})
  endif()
endfunction()
