# pelmar_add_library(<name> <dirs> [PUBLIC libs...] [EXCLUDE files...])
# Every .cpp/.h in the listed folders belongs to the library, so adding a unit
# needs no build-file edit.
function(pelmar_add_library name dirs)
  cmake_parse_arguments(ARG "" "" "PUBLIC;EXCLUDE" ${ARGN})
  set(sources)
  foreach(dir IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  foreach(dir IN LISTS dirs)
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/${dir})
  endforeach()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC})
endfunction()

# pelmar_add_tests(<name> <dir> <main> libs...): one GoogleTest binary per test
# folder; each test case runs as its own CTest test.
function(pelmar_add_tests name dir main)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^Pelmar" AND NOT TARGET ${lib})
      return()
    endif()
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${main} ${ARGN})
  target_compile_options(${name} PRIVATE -include ${CMAKE_CURRENT_SOURCE_DIR}/Support/QtPrinters.h)
  target_compile_definitions(${name} PRIVATE
    PELMAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PELMAR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/data")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
endfunction()
