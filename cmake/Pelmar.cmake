# pelmar_add_library(<name> <dirs> [WIDGETS] [PUBLIC libs...] [EXCLUDE files...])
# One static library per layer folder: every .cpp/.h in the listed folders
# belongs to it, so adding a unit needs no build-file edit. Its include
# folders are its own; it sees only the headers of the libraries it links,
# so an include that runs up the layers does not compile. With tests on, a
# header check compiles all of the library's headers in one unit of its own.
function(pelmar_add_library name dirs)
  cmake_parse_arguments(ARG "WIDGETS" "" "PUBLIC;EXCLUDE" ${ARGN})
  set(sources)
  set(headers)
  foreach(dir IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    file(GLOB found_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources ${found} ${found_headers})
    list(APPEND headers ${found_headers})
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
  if(ARG_WIDGETS)
    set(kind Widgets)
  else()
    set(kind Core)
  endif()
  pelmar_use_pch(${name} ${kind})

  pelmar_include_check(${name} ${kind} "${sources}")

  if(PELMAR_TESTS AND NOT PELMAR_FUZZ AND headers)
    set(check ${CMAKE_BINARY_DIR}/header-check/${name}.cpp)
    set(text "// Generated: every header of ${name}, with only its own and lower include folders.\n")
    foreach(header IN LISTS headers)
      string(APPEND text "#include \"${header}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${check} CONTENT "${text}")
    add_library(${name}HeaderCheck OBJECT ${check})
    target_link_libraries(${name}HeaderCheck PRIVATE ${name})
    set_target_properties(${name}HeaderCheck PROPERTIES AUTOMOC OFF)
  endif()
endfunction()

# pelmar_include_check(<target> <kind> <sources>): with the tests on,
# every unit of the target compiled on its own for its syntax only, outside
# the combined units (target IncludeCheck, not built by default): a unit
# that uses what it does not include fails here even where a combined unit
# happens to include it first.
function(pelmar_include_check target kind sources)
  if(NOT PELMAR_TESTS OR PELMAR_FUZZ)
    return()
  endif()
  set(units ${sources})
  list(FILTER units INCLUDE REGEX "\\.cpp$")
  if(NOT units)
    return()
  endif()
  set(check ${target}IncludeCheck)
  add_library(${check} OBJECT EXCLUDE_FROM_ALL ${units})
  # The target's own folders, definitions and libraries, as it ends up with them.
  target_include_directories(${check} PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
  target_compile_definitions(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  target_compile_options(${check} PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS>)
  target_link_libraries(${check} PRIVATE $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
  set_target_properties(${check} PROPERTIES UNITY_BUILD OFF AUTOMOC OFF
    CXX_COMPILER_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/syntax-only.sh)
  pelmar_use_pch(${check} ${kind})
  if(NOT TARGET IncludeCheck)
    add_custom_target(IncludeCheck)
  endif()
  add_dependencies(IncludeCheck ${check})
endfunction()

# pelmar_use_pch(<target> <kind>): the Qt headers precompiled, once per
# kind (Core, Widgets, Tests, TestsGui). The first target of a kind builds
# them; every later target of that kind reuses its precompiled header, which
# is valid for it because it links at least what the first one links (same
# flags, a superset of the definitions).
function(pelmar_use_pch target kind)
  get_property(host GLOBAL PROPERTY PELMAR_PCH_HOST_${kind})
  if(host)
    target_precompile_headers(${target} REUSE_FROM ${host})
  else()
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/${kind}.h)
    set_property(GLOBAL PROPERTY PELMAR_PCH_HOST_${kind} ${target})
  endif()
endfunction()

# pelmar_add_tests(<name> <dirs> <main> libs...): one GoogleTest program per
# library, from the test folders that mirror it; each test case runs as its
# own CTest test. It links only the library it tests (and what that links).
function(pelmar_add_tests name dirs main)
  set(sources)
  foreach(dir IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(GET dirs 0 dir)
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
  foreach(folder IN LISTS dirs)
    target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  endforeach()
  target_compile_definitions(${name} PRIVATE
    PELMAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PELMAR_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${dir}/data")
  if(main STREQUAL "PelmarTestMainGui")
    set(kind TestsGui)
  else()
    set(kind Tests)
  endif()
  pelmar_use_pch(${name} ${kind})
  pelmar_include_check(${name} ${kind} "${sources}")
  # PELMAR_TEST_FILTER (a GoogleTest filter) and PELMAR_TEST_LABELS, when
  # set, choose the tests and label them.
  set(discover_filter)
  if(PELMAR_TEST_FILTER)
    set(discover_filter TEST_FILTER "${PELMAR_TEST_FILTER}")
  endif()
  set(labels)
  if(PELMAR_TEST_LABELS)
    set(labels LABELS "${PELMAR_TEST_LABELS}")
  endif()
  # A sanitized Qt program takes seconds to start, longer than most of its
  # tests run: with PELMAR_TEST_SHARDS > 0 each program runs as that many
  # GoogleTest shards instead of once per test case (a failing shard names
  # its failing tests; run the program with --gtest_filter to repeat one).
  # PELMAR_TEST_WEIGHT, when set, multiplies the shards of a program whose
  # tests take minutes in all, so that no shard takes more than a few, and
  # has CTest start them first.
  if(PELMAR_TEST_SHARDS GREATER 0)
    set(filter_args)
    if(PELMAR_TEST_FILTER)
      set(filter_args "--gtest_filter=${PELMAR_TEST_FILTER}")
    endif()
    set(weight 1)
    if(PELMAR_TEST_WEIGHT)
      set(weight ${PELMAR_TEST_WEIGHT})
    endif()
    math(EXPR shards "${PELMAR_TEST_SHARDS} * ${weight}")
    math(EXPR last_shard "${shards} - 1")
    foreach(shard RANGE ${last_shard})
      add_test(NAME ${name}/${shard} COMMAND ${name} ${filter_args})
      set_tests_properties(${name}/${shard} PROPERTIES COST ${weight}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
      if(PELMAR_TEST_LABELS)
        set_tests_properties(${name}/${shard} PROPERTIES LABELS "${PELMAR_TEST_LABELS}")
      endif()
    endforeach()
    return()
  endif()
  # Listing the tests under a sanitizer on a busy machine may take a while.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    ${discover_filter}
    PROPERTIES ${labels} ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
endfunction()
