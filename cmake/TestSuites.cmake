# Run by CTest before the tests (see zt_test): registers one test per
# GoogleTest suite of a test program, named "<prefix><Suite>" and running
# "--gtest_filter=<Suite>.*". The program is asked for its suites again only
# when it was rebuilt.
#
# Set by the including file: zt_program, zt_prefix, zt_suites_file,
# zt_working_directory and zt_properties (the properties' names and values,
# each already bracket-quoted).

if(NOT EXISTS "${zt_program}")
  add_test("${zt_prefix}NOT_BUILT" "${zt_prefix}NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${zt_suites_file}" OR "${zt_program}" IS_NEWER_THAN "${zt_suites_file}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${zt_suites_file}"
   OR "${CMAKE_PARENT_LIST_FILE}" IS_NEWER_THAN "${zt_suites_file}")
  execute_process(COMMAND "${zt_program}" --gtest_list_tests
                  WORKING_DIRECTORY "${zt_working_directory}"
                  TIMEOUT 60 RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the cases of ${zt_program} failed (${result}):\n${listing}${errors}")
  endif()
  # Suite lines start in the first column ("Suite." or "Prefix/Suite.  # TypeParam = ..."),
  # case lines are indented.
  string(REPLACE ";" "" listing "${listing}")
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(content "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "(^|/)DISABLED_")
        set(test "${zt_prefix}${suite}")
        string(APPEND content
          "add_test([==[${test}]==] [==[${zt_program}]==] [==[--gtest_filter=${suite}.*]==])\n"
          "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${zt_working_directory}]==]"
          " ${zt_properties})\n")
      endif()
    endif()
  endforeach()
  file(WRITE "${zt_suites_file}" "${content}")
endif()
include("${zt_suites_file}")
