# Build speed: precompiled headers for Qt and the standard library, and unity
# builds where they pay. glass_build_speed() runs after every target exists.
#
# The headers are compiled once per kind of target (with Qt Widgets or
# without, tests with GoogleTest) in a small host target
# and reused by every target of that kind (GCC; each target compiles its
# own with other compilers). GCC refuses a header compiled with other code
# options, so programs compile with -fPIC as libraries do.

option(GLASS_PCH "Precompiled headers for Qt and the standard library" ON)
# Targets built as unity builds: many small sources over the same headers.
set(GLASS_UNITY_TARGETS glass_xbase_cdx glass_xbase_expr CACHE STRING "Targets built as unity builds")

# Test code compiles below the code it tests, -O1 in the optimised builds and
# -O0 in the sanitizer build: the optimiser's later passes cost a third to a
# half of a test file's compile, and the code under test keeps its own level.
# The tests' precompiled headers are compiled so too (GCC refuses one made at
# another level).
set(GLASS_TEST_OPTIMISE "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1>;$<$<CONFIG:Debug>:-O0>")

set(GLASS_PCH_STD
  <algorithm> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <functional> <map> <memory>
  <optional> <set> <sstream> <string> <string_view> <unordered_map> <utility> <variant> <vector>)
set(GLASS_PCH_QT
  <QtCore/QObject> <QtCore/QPointer> <QtCore/QString> <QtCore/QTimer> <QtCore/QFileInfo> <QtCore/QTemporaryDir>
  <QtGui/QColor> <QtGui/QFont> <QtGui/QImage> <QtGui/QKeyEvent> <QtGui/QPainter>
  <QtWidgets/QApplication> <QtWidgets/QCheckBox> <QtWidgets/QComboBox> <QtWidgets/QDialog>
  <QtWidgets/QBoxLayout> <QtWidgets/QGridLayout> <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QMainWindow>
  <QtWidgets/QMdiArea> <QtWidgets/QMdiSubWindow> <QtWidgets/QMenu> <QtWidgets/QMessageBox>
  <QtWidgets/QPushButton> <QtWidgets/QTableView> <QtWidgets/QWidget>)
set(GLASS_PCH_TEST <gtest/gtest.h> <gmock/gmock.h>)

# Every target defined in dir and below.
function(_glass_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _glass_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether target links Qt6::Widgets, directly or through our libraries.
function(_glass_uses_widgets target out)
  get_property(seen GLOBAL PROPERTY _GLASS_WIDGETS_${target} SET)
  if(seen)
    get_property(result GLOBAL PROPERTY _GLASS_WIDGETS_${target})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set(result OFF)
  # Static libraries may name each other; a target under way counts as no.
  set_property(GLOBAL PROPERTY _GLASS_WIDGETS_${target} OFF)
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(ilibs ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib IN LISTS libs ilibs)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
    if(lib STREQUAL "Qt6::Widgets" OR lib STREQUAL "Qt::Widgets")
      set(result ON)
    elseif(TARGET ${lib} AND NOT lib MATCHES "::")
      _glass_uses_widgets(${lib} sub)
      if(sub)
        set(result ON)
      endif()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _GLASS_WIDGETS_${target} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_glass_uses_gtest target out)
  get_target_property(libs ${target} LINK_LIBRARIES)
  set(result OFF)
  if("GTest::gtest" IN_LIST libs)
    set(result ON)
  endif()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# The host of one kind of precompiled header: kind is lib, with widgets and
# test ON or OFF.
function(_glass_pch_host kind widgets test out)
  set(host glass_pch_${kind})
  set(headers ${GLASS_PCH_STD})
  set(libs "")
  if(widgets)
    string(APPEND host _widgets)
    list(APPEND headers ${GLASS_PCH_QT})
    list(APPEND libs Qt6::Widgets)
  endif()
  if(test)
    string(APPEND host _test)
    list(APPEND headers ${GLASS_PCH_TEST})
    list(APPEND libs GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  if(NOT TARGET ${host})
    set(source ${PROJECT_BINARY_DIR}/pch/${host}.cpp)
    if(NOT EXISTS ${source})
      file(WRITE ${source} "// Host of a precompiled header.\n")
    endif()
    # An object library: nothing to link.
    add_library(${host} OBJECT EXCLUDE_FROM_ALL ${source})
    target_link_libraries(${host} PRIVATE ${libs})
    target_precompile_headers(${host} PRIVATE ${headers})
    if(test)
      target_compile_options(${host} PRIVATE ${GLASS_TEST_OPTIMISE})
    endif()
  endif()
  set(${out} ${host} PARENT_SCOPE)
endfunction()

function(glass_build_speed)
  _glass_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    if(target IN_LIST GLASS_UNITY_TARGETS)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
    # A shared library compiles as its static self would (no <name>_EXPORTS
    # define): the same objects, the same shared header, the same cache.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    endif()
    if(type MATCHES "^(STATIC|SHARED)_LIBRARY$" OR type STREQUAL "EXECUTABLE")
      _glass_uses_gtest(${target} test)
      if(test)
        target_compile_options(${target} PRIVATE ${GLASS_TEST_OPTIMISE})
      endif()
    endif()
  endforeach()
  if(NOT GLASS_PCH)
    return()
  endif()
  # The hosts are made here, where the packages' targets must be known too.
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
  find_package(GTest QUIET)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(options ${target} COMPILE_OPTIONS)
    # Targets with code options of their own (the fuzz harnesses) keep them.
    if("${options}" MATCHES "fsanitize=fuzzer[,;]" OR NOT (type MATCHES "^(STATIC|SHARED)_LIBRARY$" OR type STREQUAL "EXECUTABLE")
       OR target MATCHES "^glass_pch_")
      continue()
    endif()
    _glass_uses_widgets(${target} widgets)
    _glass_uses_gtest(${target} test)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # Programs compile with -fPIC as Qt asks of its users, whether Qt
      # reaches them or not, so they share the libraries' headers.
      if(type STREQUAL "EXECUTABLE")
        target_compile_options(${target} PRIVATE -fPIC)
      endif()
      _glass_pch_host(lib ${widgets} ${test} host)
      target_precompile_headers(${target} REUSE_FROM ${host})
      # Says so when GCC cannot use the shared header (and compiles without).
      target_compile_options(${target} PRIVATE -Winvalid-pch)
    else()
      set(headers ${GLASS_PCH_STD})
      if(widgets)
        list(APPEND headers ${GLASS_PCH_QT})
      endif()
      if(test)
        list(APPEND headers ${GLASS_PCH_TEST})
      endif()
      target_precompile_headers(${target} PRIVATE ${headers})
      # Clang stamps a header's time into its PCH, which makes every source
      # that uses it miss ccache; without the stamp the cache hits again.
      if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
      endif()
    endif()
  endforeach()
endfunction()
