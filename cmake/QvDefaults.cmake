# Compile settings every target of the project shares.
function(qv_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  # Includes name their folder from the repository root: "ui/controls/TYRNEdit.h".
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wformat=2
    -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual $<$<CONFIG:Debug>:-Werror>)
  if(QV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=${QV_SANITIZE}
      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=${QV_SANITIZE})
  endif()
endfunction()

# A shared library with hidden symbols and no undefined ones left for dlopen to find.
function(qv_shared_library target)
  add_library(${target} SHARED ${ARGN})
  qv_defaults(${target})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # Unique symbols would pin the library in memory, so unloading would never run its stop code.
  target_compile_options(${target} PRIVATE -fno-gnu-unique)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# One gtest executable per test folder; each test runs in its own process.
function(qv_test target)
  cmake_parse_arguments(QT "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${QT_SOURCES})
  qv_defaults(${target})
  target_link_libraries(${target} PRIVATE qvtestsupport ${QT_LIBS} GTest::gtest Qt6::Test)
  set(labels unit)
  if(QT_GUI)
    set(labels gui)
  endif()
  # One variable only: a ";" would split the property list. The shared test main sets the locale.
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen LABELS ${labels} TIMEOUT 120
    DISCOVERY_TIMEOUT 60)
endfunction()
