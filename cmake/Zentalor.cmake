# zt_unity_build(<target>): the target's units compiled a few at a time. Units
# share their heavy headers (the standard library, GoogleTest, JSON, Asio, Qt,
# the chain and contract headers): a batch parses and instantiates them once
# instead of once per file. Names private to a unit therefore stay apart from
# those of the other units of its folder.
function(zt_unity_build target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A class of one unit may hold types of that unit's unnamed namespace,
    # which GCC reports once the unit is included into its batch.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# zt_library(<name> DEPS <targets...>): one static library from every .cpp of the
# calling folder, built as a unity build. Sources are globbed so that adding a
# unit needs no build edit.
function(zt_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    zt_unity_build(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# zt_test(<folder> DEPS <targets...> [PROPERTIES <name value...>]): one GoogleTest
# program from tests/<folder>/*.cpp, named after the folder's last component
# ("storage/transfer" makes test_transfer).
# Every suite is registered with CTest on its own, as "<name>.<Suite>", so that
# ctest spreads the suites over the cores while the cases of a suite share one
# start of their instrumented program.
# PROPERTIES are set on every suite (the fixed addresses a program binds as a
# RESOURCE_LOCK, the environment it needs).
function(zt_test folder)
  cmake_parse_arguments(ARG "" "" "DEPS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  get_filename_component(name ${folder} NAME)
  set(exe test_${name})
  add_executable(${exe} ${sources})
  zt_unity_build(${exe})
  target_link_libraries(${exe} PRIVATE ${ARG_DEPS} zt_testsupport GTest::gtest GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE ZT_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
  target_compile_options(${exe} PRIVATE ${ZT_TEST_COMPILE_OPTIONS})
  zt_test_suites(${exe} "${name}." ${ARG_PROPERTIES})
endfunction()

# zt_test_suites(<program> <prefix> <name value...>): the suites of <program> are
# listed when CTest starts (TestSuites.cmake), so a rebuilt program needs no new
# configure.
function(zt_test_suites program prefix)
  set(properties "")
  foreach(item IN LISTS ARGN)
    string(APPEND properties " [==[${item}]==]")
  endforeach()
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${program}_include.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(zt_program [===[$<TARGET_FILE:${program}>]===])
set(zt_prefix [===[${prefix}]===])
set(zt_suites_file [===[${CMAKE_CURRENT_BINARY_DIR}/${program}_suites.cmake]===])
set(zt_working_directory [===[${CMAKE_CURRENT_BINARY_DIR}]===])
set(zt_properties [===[${properties}]===])
include([===[${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake]===])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
