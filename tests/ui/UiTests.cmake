# The screen tests beyond test_ui's own cases.

# The painted-widget checks once more on a real X server: CTest starts Xvfb as
# a fixture on a free display and stops it after them. Without Xvfb they run
# offscreen only, with the other cases.
find_program(ZT_XVFB Xvfb)
if(ZT_XVFB)
  set(state ${CMAKE_CURRENT_BINARY_DIR}/xvfb)
  set(script ${CMAKE_CURRENT_LIST_DIR}/xvfb.sh)
  add_test(NAME ui.xvfb.start COMMAND ${script} start ${state})
  add_test(NAME ui.xvfb.stop COMMAND ${script} stop ${state})
  add_test(NAME ui.PaintedOnDisplay.Xvfb
           COMMAND ${script} run ${state} $<TARGET_FILE:test_ui> --gtest_filter=PaintedOnDisplay.*:CorePaintedOnDisplay.*)
  set_tests_properties(ui.xvfb.start PROPERTIES FIXTURES_SETUP xvfb TIMEOUT 60)
  set_tests_properties(ui.xvfb.stop PROPERTIES FIXTURES_CLEANUP xvfb)
  set_tests_properties(ui.PaintedOnDisplay.Xvfb PROPERTIES FIXTURES_REQUIRED xvfb TIMEOUT 120 ENVIRONMENT
                       LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/xvfb-leaks.supp:print_suppressions=0)
endif()

# The UI core on the real application core (recording services and screens
# behind it), in a program of its own so that test_ui does not wait for the
# whole core to build.
zt_test(ui/appcore DEPS zt_ui zt_app zt_app_doubles Qt6::Widgets Qt6::Test
        PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
target_sources(test_appcore PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UiTestEnvironment.cpp)

# The kit frames, offscreen; their painted checks once more under Xvfb.
zt_test(ui/frames DEPS zt_ui_frames Qt6::Widgets Qt6::Test PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
target_sources(test_frames PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UiTestEnvironment.cpp)
# The fit checks' helpers keep their short names out of the other tests' unity files.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/frames/FitChecks.cpp ${CMAKE_CURRENT_LIST_DIR}/frames/UI.FitChecks.test.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/frames/AccessWalk.cpp ${CMAKE_CURRENT_LIST_DIR}/frames/UI.AccessWalk.test.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
target_include_directories(test_frames PRIVATE ${CMAKE_CURRENT_LIST_DIR})
if(ZT_XVFB)
  add_test(NAME frames.PaintedOnDisplay.Xvfb
           COMMAND ${script} run ${state} $<TARGET_FILE:test_frames> --gtest_filter=PaintedOnDisplay.*)
  set_tests_properties(frames.PaintedOnDisplay.Xvfb PROPERTIES FIXTURES_REQUIRED xvfb TIMEOUT 120 ENVIRONMENT
                       LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/xvfb-leaks.supp:print_suppressions=0)
endif()

# The chart controls, offscreen; the candle chart's painted checks once more
# under Xvfb.
zt_test(ui/charts DEPS zt_ui_charts Qt6::Widgets Qt6::Test PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen)
target_sources(test_charts PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UiTestEnvironment.cpp)
target_include_directories(test_charts PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_compile_definitions(test_charts PRIVATE ZT_ARTIFACTS="${CMAKE_CURRENT_BINARY_DIR}/artifacts")
if(ZT_XVFB)
  add_test(NAME charts.PaintedOnDisplay.Xvfb
           COMMAND ${script} run ${state} $<TARGET_FILE:test_charts> --gtest_filter=PaintedOnDisplay.*)
  set_tests_properties(charts.PaintedOnDisplay.Xvfb PROPERTIES FIXTURES_REQUIRED xvfb TIMEOUT 120 ENVIRONMENT
                       LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/xvfb-leaks.supp:print_suppressions=0)
endif()

# The chat screen, opened through the screens, against a real chat relay on 127.0.41.x.
zt_test(ui/chat DEPS zt_ui_chat zt_services Qt6::Widgets Qt6::Test PROPERTIES RESOURCE_LOCK loopback_127.0.41 ENVIRONMENT QT_QPA_PLATFORM=offscreen)
target_sources(test_chat PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UiTestEnvironment.cpp)
target_include_directories(test_chat PRIVATE ${CMAKE_CURRENT_LIST_DIR})
# The account and wallet screens, offscreen.
# The system locale is fixed so that the dates shown under Russian are seen not
# to follow it.
zt_test(ui/forms DEPS zt_ui_forms zt_ui_chat zt_services zt_smartcontract Qt6::Widgets Qt6::Test PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
        ENVIRONMENT_MODIFICATION LC_ALL=set:C.UTF-8)
target_sources(test_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/UiTestEnvironment.cpp ${CMAKE_CURRENT_LIST_DIR}/frames/FitChecks.cpp
                                  ${CMAKE_CURRENT_LIST_DIR}/frames/AccessWalk.cpp)
target_include_directories(test_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/frames)
# The cloud exchange's screens, in a folder of their own as in src/.
file(GLOB zt_forms_cloud_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/forms/cloud/*.cpp)
target_sources(test_forms PRIVATE ${zt_forms_cloud_tests})
target_include_directories(test_forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/forms)
# The fit test keeps every screen's picture there.
target_compile_definitions(test_forms PRIVATE ZT_ARTIFACTS="${CMAKE_CURRENT_BINARY_DIR}/artifacts")
# The receive QR code as a real X server shows it, decoded again.
if(ZT_XVFB)
  add_test(NAME forms.PaintedOnDisplay.Xvfb
           COMMAND ${script} run ${state} $<TARGET_FILE:test_forms> --gtest_filter=PaintedOnDisplay.*:CoinPaintedOnDisplay.*:ChartsPaintedOnDisplay.*:GamesPaintedOnDisplay.*)
  set_tests_properties(forms.PaintedOnDisplay.Xvfb PROPERTIES FIXTURES_REQUIRED xvfb TIMEOUT 120 ENVIRONMENT
                       LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/xvfb-leaks.supp:print_suppressions=0)
endif()
# Every colour of the kit and the screens comes from the design tokens.
add_test(NAME ui.ColoursFromTheDesignTokens
         COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR}/src/ui -P ${CMAKE_CURRENT_LIST_DIR}/ColourLiterals.cmake)
