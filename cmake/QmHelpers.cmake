# qm_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# One static library per layer; include paths are relative to the project root.
# With QM_SHARED_LIBS the layers' objects (<name>_objects) go into the one shared library qm_shared
# instead (the layers link as cycles, which only static libraries may), and <name> is an interface
# target that links it: each test executable then links its own objects only. The application
# layer (whose application object lives from static initialisation to exit) and the test support
# stay static libraries for the few executables that link them.
# The layers of QM_TOOLKIT_LIBRARIES also go into qm_shared_toolkit, the shared library of the
# toolkit and what lies below it (qm_shared_library); an executable whose QM_TOOLKIT_ONLY property
# is on (their tests, qm_layer) gets that library from every layer it links instead of qm_shared,
# so that a call into the game tier from the toolkit, a layer below it or their tests does not
# link.
function(qm_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  if(QM_SHARED_LIBS AND NOT name MATCHES "^(qm_testsupport|qm_app)$")
    set(outside)
    foreach(d ${A_DEPS} ${A_PRIVATE_DEPS})
      if(NOT d MATCHES "^qm_")
        list(APPEND outside ${d})
      endif()
    endforeach()
    add_library(${name}_objects OBJECT ${A_SOURCES})
    set_target_properties(${name}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_include_directories(${name}_objects PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name}_objects PUBLIC qm_outside_libs ${outside})
    set_property(GLOBAL APPEND PROPERTY QM_SHARED_OBJECTS ${name}_objects)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE
      $<IF:$<BOOL:$<TARGET_PROPERTY:QM_TOOLKIT_ONLY>>,qm_shared_toolkit,qm_shared> ${outside})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} PRIVATE ${A_PRIVATE_DEPS})
endfunction()

# qm_library_target(<name> <variable>): the target that compiles the layer's own sources, for
# settings of its own (compile definitions, include folders, private libraries).
function(qm_library_target name variable)
  if(TARGET ${name}_objects)
    set(${variable} ${name}_objects PARENT_SCOPE)
  else()
    set(${variable} ${name} PARENT_SCOPE)
  endif()
endfunction()

# qm_shared_library(): with QM_SHARED_LIBS, the one shared library of every layer's objects
# (qm_shared), and the one of the layers of QM_TOOLKIT_LIBRARIES (qm_shared_toolkit), which holds no
# game-tier code: a toolkit test that links it and calls into the game fails to link.
function(qm_shared_library)
  if(NOT QM_SHARED_LIBS)
    return()
  endif()
  get_property(objects GLOBAL PROPERTY QM_SHARED_OBJECTS)
  set(sources)
  set(toolkit_sources)
  foreach(o ${objects})
    list(APPEND sources $<TARGET_OBJECTS:${o}>)
    string(REGEX REPLACE "_objects$" "" layer ${o})
    if(layer IN_LIST QM_TOOLKIT_LIBRARIES)
      list(APPEND toolkit_sources $<TARGET_OBJECTS:${o}>)
    endif()
  endforeach()
  add_library(qm_shared SHARED ${sources})
  add_library(qm_shared_toolkit SHARED ${toolkit_sources})
  foreach(lib qm_shared qm_shared_toolkit)
    target_link_libraries(${lib} PUBLIC qm_outside_libs)
    # Calls inside the library bind at link time: a third of the loader's symbol lookups at every
    # process start go. Data keeps one copy for everyone (the executables are position-independent,
    # so they take the library's variables through its symbols).
    target_link_options(${lib} PRIVATE LINKER:-Bsymbolic-functions ${QM_SHARED_LINK_OPTIONS})
    if(QM_LOCAL_TYPE_NAMES)
      set_property(TARGET ${lib} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/SharedLibrary.map)
    endif()
    if(QM_SHARED_PACKED_RELOCS)
      target_sources(${lib} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/PackedRelocations.c)
    endif()
  endforeach()
endfunction()

# qm_toolkit_link_check(): without QM_SHARED_LIBS (the release build), an executable made of every
# object of the layers of QM_TOOLKIT_LIBRARIES (whole archives, no section garbage collection) and
# the outside libraries alone, so that a call from the toolkit or a layer below it into the game
# tier fails this build's link as it fails the test build's toolkit library. It is built with the
# rest (ALL) and never run; builds without the client (the ThreadSanitizer build) leave it out.
function(qm_toolkit_link_check)
  if(QM_SHARED_LIBS OR NOT QM_BUILD_CLIENT)
    return()
  endif()
  set(archives)
  foreach(layer ${QM_TOOLKIT_LIBRARIES})
    if(NOT TARGET ${layer})
      message(FATAL_ERROR "QM_TOOLKIT_LIBRARIES names ${layer}, which the build does not define")
    endif()
    list(APPEND archives $<TARGET_FILE:${layer}>)
  endforeach()
  add_executable(qm_toolkit_link_check ${PROJECT_SOURCE_DIR}/cmake/ToolkitLinkCheck.c)
  set_target_properties(qm_toolkit_link_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib
                        UNITY_BUILD OFF LINKER_LANGUAGE CXX)
  add_dependencies(qm_toolkit_link_check ${QM_TOOLKIT_LIBRARIES})
  # The archives by file, not by target: a target's own libraries (a game-tier one declared by
  # mistake among them) would otherwise join the link and define what the check must find missing.
  target_link_libraries(qm_toolkit_link_check PRIVATE
    -Wl,--whole-archive ${archives} -Wl,--no-whole-archive qm_outside_libs)
  set_property(TARGET qm_toolkit_link_check APPEND PROPERTY LINK_DEPENDS ${archives})
endfunction()

# qm_executable(<target>): an executable's link options of the build (see the top CMakeLists.txt):
# its relative relocations packed, and its unreferenced functions and data left out. The packed
# table's loader version reference (cmake/PackedRelocations.c) is kept as a root of the link.
function(qm_executable target)
  if(QM_EXECUTABLE_PACKED_RELOCS)
    target_link_options(${target} PRIVATE LINKER:--pack-dyn-relocs=relr LINKER:-u,qm_packed_relocations_need)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/PackedRelocations.c)
    # The file is C; precompiled headers and unity batches are the C++ sources'.
    set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/PackedRelocations.c TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  if(QM_EXECUTABLE_GC)
    target_link_options(${target} PRIVATE LINKER:--gc-sections)
  endif()
endfunction()

# qm_optimise_hot_sources(<files> ...)
# Debug builds (the sanitizer test build is one) compile these files at -O1: the scene-graph, label
# and layout code that every word on screen goes through, the SWF kit's shape reading,
# tessellation and drawing, and the per-frame walks of the widget tree, the GL state's matrices
# and the draw batch, whose many small standard-library calls -O0 leaves as calls (over half the
# time of a text of many words or a movie of many shapes; a tenth of an end-to-end case's). The
# sanitizers stay on; a file with options of its own leaves the unity batches. Other build types
# are left as they are.
function(qm_optimise_hot_sources)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -O1)
    # A precompiled header serves only the optimisation level it was built with.
    set_property(SOURCE ${ARGN} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# qm_test_debug_info(<target>)
# The test sources' own debug information (QM_TEST_DEBUG_INFO) in Debug builds. A test's frames in
# a sanitizer's report keep their function names; the layers they test keep their line tables
# (QM_DEBUG_INFO). Line tables for the tests' own code, of many gtest macros each, took a tenth
# to a fifth of their compile.
function(qm_test_debug_info target)
  if(QM_TEST_DEBUG_INFO)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:${QM_TEST_DEBUG_INFO}>)
  endif()
endfunction()

# qm_test(<name> SOURCES ... [LIBS ...] [LABELS ...]
#         [ISOLATE | SPLIT [ISOLATED_SUITES ...] [OWN_PROCESS_SUITES ...]] [OWN_DISPLAY])
# A GoogleTest executable in bin/, registered with CTest as ONE test that runs all its cases in one
# process (with the CTest labels given, e.g. "tsan" for the tests `make tsan` runs). Two other ways:
#  - ISOLATE registers its cases one by one, each in a fresh process: only for tests that need a
#    process of their own per case (process-wide state that a case cannot reset);
#  - SPLIT registers its test suites (found in the sources) in batches of QM_TEST_SUITES_PER_PROCESS
#    in source order, each batch one test (<name>.<first suite>, or <name>.<first suite>+<n> when
#    n more suites follow it in the batch), plus <name>.rest for any case those filters miss: for
#    long executables (so that no single test nears the timeout on a loaded machine) and for those
#    whose suites wait on clocks and servers, so that they overlap with the rest. Like every other
#    test they carry no COST of their own, which would override the measured times that order the
#    run (tests/costs.txt). A process per batch rather than per suite: each process pays the loader, the
#    sanitizers' start and exit, and its fixtures' first set-up once. The suites named in
#    ISOLATED_SUITES (TEST_F suites only) register their cases one by one instead, each in a fresh
#    process, as ISOLATE does: <suite>.<case>. The suites named in OWN_PROCESS_SUITES run all
#    their cases in one process of their own, with no other suite: <name>.<suite>, for suites whose
#    cases share a costly set-up made once per process that another suite must not meet.
# OWN_DISPLAY runs each of its test processes on an X server of its own (tools/with-xvfb.sh, set as
# the executable's CROSSCOMPILING_EMULATOR, which CTest and gtest_discover_tests put before the
# command): tests that drive a window through XTEST, whose pointer, keyboard focus and keyboard
# layouts another test's window on a shared server could take.
function(qm_test name)
  if(NOT QM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "ISOLATE;SPLIT;OWN_DISPLAY" "" "SOURCES;LIBS;LABELS;ISOLATED_SUITES;OWN_PROCESS_SUITES"
                        ${ARGN})
  add_executable(${name} ${A_SOURCES})
  qm_executable(${name})
  qm_test_debug_info(${name})
  if(A_OWN_DISPLAY)
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/with-xvfb.sh)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock qm_testmain Threads::Threads)
  add_dependencies(${name} qm_assets)
  set_property(GLOBAL APPEND PROPERTY QM_TEST_EXECUTABLES ${name})
  # Tests keep their saved files out of the user's own data folder.
  set(test_data_home ${CMAKE_BINARY_DIR}/test-data-home)
  file(MAKE_DIRECTORY ${test_data_home})
  # The client seeds its random source with the time; the tests replay one fixed sequence.
  set(props TIMEOUT 300 ENVIRONMENT "XDG_DATA_HOME=${test_data_home}"
      ENVIRONMENT_MODIFICATION "QM_RANDOM_SEED=set:1")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  if(A_ISOLATE)
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${QM_BIN_DIR}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${props})
  elseif(A_SPLIT)
    set(suites)
    set(isolated_cases)
    foreach(f ${A_SOURCES})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
      file(STRINGS ${f} lines REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
      foreach(l ${lines})
        if(l MATCHES "^[ \t]*[A-Z_]+\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)")
          list(APPEND suites ${CMAKE_MATCH_1})
          if(CMAKE_MATCH_1 IN_LIST A_ISOLATED_SUITES)
            list(APPEND isolated_cases "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
          endif()
        elseif(l MATCHES "^[ \t]*[A-Z_]+\\([ \t]*([A-Za-z0-9_]+)")
          list(APPEND suites ${CMAKE_MATCH_1})
          if(CMAKE_MATCH_1 IN_LIST A_ISOLATED_SUITES)
            message(FATAL_ERROR "${f}: a case of ${CMAKE_MATCH_1} without its name on the line: ${l}")
          endif()
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES suites)
    list(REMOVE_DUPLICATES isolated_cases)
    set(all_filters)
    set(batch)
    set(batch_filter)
    list(LENGTH suites suite_count)
    set(index 0)
    foreach(s ${suites})
      math(EXPR index "${index} + 1")
      set(filter "${s}.*:*/${s}.*:${s}/*")
      list(APPEND all_filters ${filter})
      if(s IN_LIST A_OWN_PROCESS_SUITES)
        add_test(NAME ${name}.${s} COMMAND ${name} --gtest_filter=${filter} WORKING_DIRECTORY ${QM_BIN_DIR})
        set_tests_properties(${name}.${s} PROPERTIES ${props})
      elseif(NOT s IN_LIST A_ISOLATED_SUITES)
        list(APPEND batch ${s})
        list(APPEND batch_filter ${filter})
      endif()
      list(LENGTH batch batch_size)
      if(batch_size GREATER 0 AND (batch_size EQUAL QM_TEST_SUITES_PER_PROCESS OR index EQUAL suite_count))
        list(GET batch 0 first)
        set(test_name ${name}.${first})
        if(batch_size GREATER 1)
          math(EXPR more "${batch_size} - 1")
          set(test_name ${test_name}+${more})
        endif()
        list(JOIN batch_filter ":" joined)
        add_test(NAME ${test_name} COMMAND ${name} --gtest_filter=${joined} WORKING_DIRECTORY ${QM_BIN_DIR})
        set_tests_properties(${test_name} PROPERTIES ${props})
        set(batch)
        set(batch_filter)
      endif()
    endforeach()
    foreach(c ${isolated_cases})
      add_test(NAME ${c} COMMAND ${name} --gtest_filter=${c} WORKING_DIRECTORY ${QM_BIN_DIR})
      set_tests_properties(${c} PROPERTIES ${props})
    endforeach()
    list(JOIN all_filters ":" negative)
    add_test(NAME ${name}.rest COMMAND ${name} --gtest_filter=-${negative} WORKING_DIRECTORY ${QM_BIN_DIR})
    set_tests_properties(${name}.rest PROPERTIES ${props})
  else()
    add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${QM_BIN_DIR})
    set_tests_properties(${name} PROPERTIES ${props})
  endif()
endfunction()

# qm_bench(<name> SOURCES ... [LIBS ...])
function(qm_bench name)
  if(NOT QM_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  qm_executable(${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark Threads::Threads)
  add_dependencies(${name} qm_assets)
  set_property(GLOBAL APPEND PROPERTY QM_BENCHMARKS ${name})
endfunction()

# qm_layer(<name> [DEPS ...] [PRIVATE_DEPS ...] [TEST_LIBS ...] [TSAN_TESTS ...] [ISOLATED_TESTS ...]
#          [SPLIT_TESTS ...] [ISOLATED_SUITES ...] [OWN_PROCESS_SUITES ...])
# Builds one layer from the folder it is called in:
#  - every .cpp below the folder, except under tests/, bench/ and tools/, goes into the
#    static library <name>;
#  - every folder's tests/*.cpp becomes one GoogleTest executable
#    <layer>_<folder>_tests (e.g. core/amf/tests -> core_amf_tests, core/tests -> core_tests),
#    linked with the layer, TEST_LIBS and qm_testsupport when that exists;
#  - every bench/*.cpp becomes one benchmark executable bench_<file name>.
#  - the test executables named in TSAN_TESTS get the CTest label "tsan" (`make tsan`);
#  - the test executables named in ISOLATED_TESTS run each case in a process of its own
#    (qm_test ISOLATE), those in SPLIT_TESTS one process per test suite (qm_test SPLIT), except
#    the suites in ISOLATED_SUITES, whose cases run one process each, and those in
#    OWN_PROCESS_SUITES, each alone in a process; all others run as one CTest test each.
function(qm_layer name)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS;TEST_LIBS;TSAN_TESTS;ISOLATED_TESTS;SPLIT_TESTS;ISOLATED_SUITES;OWN_PROCESS_SUITES"
                        ${ARGN})
  file(RELATIVE_PATH layer ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" layer "${layer}")
  file(GLOB_RECURSE all_cpp CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Folders with a CMakeLists.txt of their own are separate libraries: leave them out.
  file(GLOB_RECURSE sub_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(sl ${sub_lists})
    get_filename_component(sd ${sl} DIRECTORY)
    list(FILTER all_cpp EXCLUDE REGEX "^${sd}/")
  endforeach()
  set(lib_src)
  set(test_dirs)
  set(bench_src)
  foreach(f ${all_cpp})
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${f})
    if(rel MATCHES "(^|/)tests/")
      string(REGEX REPLACE "/?tests/.*$" "" d "${rel}")
      if(d STREQUAL "")
        set(d ".")  # an empty string would vanish from the list
      endif()
      list(APPEND test_dirs "${d}")
    elseif(rel MATCHES "(^|/)bench/")
      list(APPEND bench_src ${f})
    elseif(rel MATCHES "(^|/)tools/")
    else()
      list(APPEND lib_src ${f})
    endif()
  endforeach()
  if(NOT lib_src)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    # Written once: a rewrite at every configure would relink everything that links the library.
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "")
    endif()
    set(lib_src ${stub})
  endif()
  qm_library(${name} SOURCES ${lib_src} DEPS ${A_DEPS} PRIVATE_DEPS ${A_PRIVATE_DEPS})

  list(REMOVE_DUPLICATES test_dirs)
  foreach(d ${test_dirs})
    if(d STREQUAL ".")
      set(tname ${layer}_tests)
      set(tdir tests)
    else()
      string(REPLACE "/" "_" dn "${d}")
      set(tname ${layer}_${dn}_tests)
      set(tdir ${d}/tests)
    endif()
    file(GLOB_RECURSE tsrc CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${tdir}/*.cpp)
    set(extra)
    if(EXISTS ${PROJECT_SOURCE_DIR}/tests/support/CMakeLists.txt AND NOT name STREQUAL "qm_testsupport")
      set(extra qm_testsupport)
    endif()
    set(tlabels)
    if(tname IN_LIST A_TSAN_TESTS)
      set(tlabels LABELS tsan)
    endif()
    if(tname IN_LIST A_ISOLATED_TESTS)
      list(APPEND tlabels ISOLATE)
    endif()
    if(tname IN_LIST A_SPLIT_TESTS)
      list(APPEND tlabels SPLIT ISOLATED_SUITES ${A_ISOLATED_SUITES} OWN_PROCESS_SUITES ${A_OWN_PROCESS_SUITES})
    endif()
    qm_test(${tname} SOURCES ${tsrc} LIBS ${name} ${A_TEST_LIBS} ${extra} ${tlabels})
    if(TARGET ${tname} AND name IN_LIST QM_TOOLKIT_LIBRARIES)
      set_target_properties(${tname} PROPERTIES QM_TOOLKIT_ONLY ON)
    endif()
  endforeach()

  foreach(f ${bench_src})
    get_filename_component(bn ${f} NAME_WE)
    qm_bench(bench_${bn} SOURCES ${f} LIBS ${name} ${A_TEST_LIBS})
  endforeach()
endfunction()

# qm_test_precompiled_headers(): with QM_TEST_PCH, the test executables (those of the end-to-end
# folder have their own) compile against one precompiled header of their layer's heaviest common
# headers instead of parsing them in every unity batch: the standard library, GoogleTest and Boost
# for every layer, plus the world, the main screen and the GUI toolkit for the game tier's tests
# and the command handlers for the double's. Each also makes the template instances most test
# files use (tests/support/CommonInstances.h, and tests/support/world/GameInstances.h for the game
# tier), which QM_PCH_CODEGEN then compiles once. Each header is built once (REUSE_FROM) and holds
# only what its layer may include, so the layer check still sees every include a test makes.
# Called once every test target exists.
function(qm_test_precompiled_headers)
  if(NOT QM_TEST_PCH OR NOT QM_BUILD_TESTS)
    return()
  endif()
  set(common <algorithm> <array> <atomic> <chrono> <condition_variable> <cstdint> <cstdlib> <cstring>
             <deque> <fstream> <functional> <iostream> <list> <map> <memory> <mutex> <optional> <set>
             <sstream> <string> <thread> <tuple> <unordered_map> <unordered_set> <utility> <vector>
             <boost/any.hpp> <boost/optional.hpp> <gmock/gmock.h> <gtest/gtest.h>
             ${PROJECT_SOURCE_DIR}/tests/support/CommonInstances.h)
  set(pch_low ${common})
  set(pch_devserver ${common} <boost/asio.hpp>
      ${PROJECT_SOURCE_DIR}/core/amf/Amf.h
      ${PROJECT_SOURCE_DIR}/devserver/server/AccountStore.h
      ${PROJECT_SOURCE_DIR}/devserver/server/ClanStore.h
      ${PROJECT_SOURCE_DIR}/devserver/server/CommandCommit.h
      ${PROJECT_SOURCE_DIR}/devserver/server/GameCommands.h)
  set(pch_gui ${common} <SDL.h>
      ${PROJECT_SOURCE_DIR}/core/amf/Amf.h
      ${PROJECT_SOURCE_DIR}/core/events/BusEventIds.h
      ${PROJECT_SOURCE_DIR}/core/events/Model.h
      ${PROJECT_SOURCE_DIR}/gui/GUILabel.h
      ${PROJECT_SOURCE_DIR}/gui/GUISprite.h
      ${PROJECT_SOURCE_DIR}/gui/GUILazySprite.h
      ${PROJECT_SOURCE_DIR}/gui/richtext/GUIRichTextView.h
      ${PROJECT_SOURCE_DIR}/gui/widgets/GUIListPanel.h
      ${PROJECT_SOURCE_DIR}/tests/support/BusRecorder.h)
  set(pch_game ${common} <SDL.h> <boost/asio.hpp>
      ${PROJECT_SOURCE_DIR}/core/amf/Amf.h
      ${PROJECT_SOURCE_DIR}/core/events/BusEventIds.h
      ${PROJECT_SOURCE_DIR}/core/events/Model.h
      ${PROJECT_SOURCE_DIR}/game/sender/CommandSender.h
      ${PROJECT_SOURCE_DIR}/gui/GUILabel.h
      ${PROJECT_SOURCE_DIR}/gui/GUISprite.h
      ${PROJECT_SOURCE_DIR}/gui/GUILazySprite.h
      ${PROJECT_SOURCE_DIR}/gui/richtext/GUIRichTextView.h
      ${PROJECT_SOURCE_DIR}/gui/widgets/GUIListPanel.h
      ${PROJECT_SOURCE_DIR}/modules/main_screen/MainGUI.h
      ${PROJECT_SOURCE_DIR}/tests/support/BusRecorder.h
      ${PROJECT_SOURCE_DIR}/tests/support/world/GameInstances.h
      ${PROJECT_SOURCE_DIR}/user/UserVO.h
      ${PROJECT_SOURCE_DIR}/world/World.h)
  set(stub ${CMAKE_BINARY_DIR}/qm_test_pch_empty.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "")
  endif()
  get_property(tests GLOBAL PROPERTY QM_TEST_EXECUTABLES)
  foreach(t ${tests})
    if(t MATCHES "^e2e_")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    # The layers of ARCHITECTURE.md below the game tier (and the test support's own tests, whose
    # row names none above them), the toolkit, the double, and the rest (the game tier and the
    # application).
    if(rel MATCHES "^(base|core|engine|net|records|protocol|effects/swf/kit|effects/particles/engine|tests/support)(/|$)")
      set(tier low)
    elseif(rel MATCHES "^gui(/|$)")
      set(tier gui)
    elseif(rel MATCHES "^devserver(/|$)")
      set(tier devserver)
    else()
      set(tier game)
    endif()
    set(host qm_test_pch_${tier})
    if(NOT TARGET ${host})
      # An object library of no sources of its own, linked as the tests are so that its flags and
      # definitions are theirs (a precompiled header serves only the flags it was built with).
      add_library(${host} OBJECT ${stub})
      qm_test_debug_info(${host})
      target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock Threads::Threads)
      if(tier STREQUAL "game")
        target_link_libraries(${host} PRIVATE qm_world qm_main_screen qm_gui qm_testsupport)
      elseif(tier STREQUAL "gui")
        target_link_libraries(${host} PRIVATE qm_gui qm_testsupport)
      elseif(tier STREQUAL "devserver")
        target_link_libraries(${host} PRIVATE qm_devserver qm_testsupport)
      else()
        target_link_libraries(${host} PRIVATE qm_core)
      endif()
      set_target_properties(${host} PROPERTIES UNITY_BUILD OFF)
      target_precompile_headers(${host} PRIVATE ${pch_${tier}})
      qm_pch_timestamp_off(${host})
      qm_pch_for_ccache(${host})
    endif()
    target_precompile_headers(${t} REUSE_FROM ${host})
    qm_pch_for_ccache(${t})
    list(APPEND users_${tier} ${t})
  endforeach()
  foreach(tier low gui devserver game)
    if(TARGET qm_test_pch_${tier})
      qm_pch_codegen(qm_test_pch_${tier} ${users_${tier}})
    endif()
  endforeach()
endfunction()

# qm_pch_codegen(<host> <user> ...): with QM_PCH_CODEGEN and clang, the host's precompiled header
# is built with clang's modular code generation: the inline functions and the template instances
# of its headers are compiled once, into an object of their own that every user of the header
# links, instead of in every file that uses them; the files that read the header then
# call that object's copies. Most of an end-to-end file's compile time went to compiling the
# fixtures' and the standard library's inline code again. The object is compiled with the build's
# debug information and instrumentation, so the sanitizers check that code as before. Call it in
# the folder that defines the host.
function(qm_pch_codegen host)
  if(NOT QM_PCH_CODEGEN OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  target_compile_options(${host} PRIVATE "SHELL:-Xclang -fmodules-codegen")
  get_target_property(bin ${host} BINARY_DIR)
  set(pch ${bin}/CMakeFiles/${host}.dir/cmake_pch.hxx.pch)
  set(obj ${bin}/CMakeFiles/${host}.dir/cmake_pch_code.o)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(options UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  if(config STREQUAL "DEBUG" AND host MATCHES "^qm_test_pch_" AND QM_TEST_DEBUG_INFO)
    list(APPEND options ${QM_TEST_DEBUG_INFO})
  elseif(config STREQUAL "DEBUG" AND QM_DEBUG_INFO)
    list(APPEND options ${QM_DEBUG_INFO})
  endif()
  get_target_property(pic ${host} POSITION_INDEPENDENT_CODE)
  if(pic)
    list(APPEND options -fPIC)
  endif()
  add_custom_command(OUTPUT ${obj}
    COMMAND ${CMAKE_CXX_COMPILER} ${options} ${QM_INSTRUMENT_OPTIONS} -c ${pch} -o ${obj}
    DEPENDS ${pch}
    COMMENT "Compiling the code of ${host}'s precompiled header"
    VERBATIM)
  # The users link the object by its path: only their link steps wait for it (a target holding it
  # would hold back their compiles, and the host's own among them).
  add_custom_target(${host}_code ALL DEPENDS ${obj})
  foreach(t ${ARGN})
    target_link_libraries(${t} PRIVATE ${obj})
  endforeach()
endfunction()

# qm_pch_timestamp_off(<target>): clang leaves the build time out of the target's precompiled
# header, so that the same header built again is the same file and what reads it can come from
# ccache.
function(qm_pch_timestamp_off t)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(${t} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
endfunction()

# qm_pch_for_ccache(<target>): a target that builds or reads a precompiled header stays cacheable:
# ccache takes the header's definitions and time macros as settled, and the freshly written
# header as old enough to hash.
function(qm_pch_for_ccache t)
  if(QM_CCACHE)
    set_target_properties(${t} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${QM_CCACHE}")
  endif()
endfunction()

# qm_library_precompiled_headers(): with QM_LIB_PCH and QM_SHARED_LIBS (the test build), the
# layers' objects compile against one precompiled header per tier instead of parsing the same
# headers in every unity batch: the standard library and Boost for every layer, plus the AMF value
# and the network core for the double's, plus the GUI toolkit's most included headers for the
# toolkit's, plus the world, the user model, the main screen and those toolkit headers for the game
# tier's (about a third of a GUI batch's time), with the bus parameters' template instances
# (core/events/CommonInstances.h).
# Each holds only what its layer may include; the release build, which has none, still checks that
# every source includes what it uses. Called once every library target exists.
function(qm_library_precompiled_headers)
  if(NOT QM_LIB_PCH OR NOT QM_SHARED_LIBS)
    return()
  endif()
  set(common <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdlib> <cstring> <deque>
             <functional> <list> <map> <memory> <mutex> <optional> <set> <sstream> <string> <tuple>
             <unordered_map> <unordered_set> <utility> <vector> <boost/any.hpp> <boost/optional.hpp>)
  set(pch_low ${common})
  set(pch_devserver ${common} <boost/asio.hpp>
      ${PROJECT_SOURCE_DIR}/core/amf/Amf.h)
  set(gui_headers
      ${PROJECT_SOURCE_DIR}/gui/ButtonTemplates.h
      ${PROJECT_SOURCE_DIR}/gui/GUIFrameButton.h
      ${PROJECT_SOURCE_DIR}/gui/GUILabel.h
      ${PROJECT_SOURCE_DIR}/gui/GUILazySprite.h
      ${PROJECT_SOURCE_DIR}/gui/GUISprite.h
      ${PROJECT_SOURCE_DIR}/gui/GuiUnits.h
      ${PROJECT_SOURCE_DIR}/gui/NamedColors.h
      ${PROJECT_SOURCE_DIR}/gui/Tileset.h
      ${PROJECT_SOURCE_DIR}/gui/richtext/GUIRichTextView.h
      ${PROJECT_SOURCE_DIR}/gui/widgets/GUIListPanel.h)
  set(pch_gui ${common} <boost/variant.hpp>
      ${PROJECT_SOURCE_DIR}/core/amf/Amf.h
      ${PROJECT_SOURCE_DIR}/core/events/BusEventIds.h
      ${PROJECT_SOURCE_DIR}/core/events/CommonInstances.h
      ${PROJECT_SOURCE_DIR}/core/events/Model.h
      ${PROJECT_SOURCE_DIR}/core/utils/Format.h
      ${PROJECT_SOURCE_DIR}/engine/platform/Platform.h
      ${gui_headers})
  set(pch_game ${common} <boost/variant.hpp>
      ${PROJECT_SOURCE_DIR}/core/amf/Amf.h
      ${PROJECT_SOURCE_DIR}/core/events/BusEventIds.h
      ${PROJECT_SOURCE_DIR}/core/events/CommonInstances.h
      ${PROJECT_SOURCE_DIR}/core/events/Model.h
      ${PROJECT_SOURCE_DIR}/core/utils/Format.h
      ${PROJECT_SOURCE_DIR}/engine/platform/Platform.h
      ${PROJECT_SOURCE_DIR}/game/script/ScriptClient.h
      ${gui_headers}
      ${PROJECT_SOURCE_DIR}/modules/main_screen/MainGUI.h
      ${PROJECT_SOURCE_DIR}/user/UserVO.h
      ${PROJECT_SOURCE_DIR}/world/World.h)
  set(stub ${CMAKE_BINARY_DIR}/qm_lib_pch_empty.cpp)
  if(NOT EXISTS ${stub})
    file(WRITE ${stub} "")
  endif()
  get_property(objects GLOBAL PROPERTY QM_SHARED_OBJECTS)
  foreach(t ${objects})
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    # The layers of ARCHITECTURE.md below the GUI toolkit, the toolkit, the double, and the game
    # tier.
    if(rel MATCHES "^(base|core|engine|net|records|protocol|effects/swf/kit|effects/particles/engine)(/|$)")
      set(tier low)
    elseif(rel MATCHES "^gui(/|$)")
      set(tier gui)
    elseif(rel MATCHES "^devserver(/|$)")
      set(tier devserver)
    else()
      set(tier game)
    endif()
    set(host qm_lib_pch_${tier})
    if(NOT TARGET ${host})
      # Compiled as the layers' objects are (position-independent, the outside libraries' flags).
      add_library(${host} OBJECT ${stub})
      set_target_properties(${host} PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD OFF)
      target_include_directories(${host} PRIVATE ${PROJECT_SOURCE_DIR})
      target_link_libraries(${host} PRIVATE qm_outside_libs)
      target_precompile_headers(${host} PRIVATE ${pch_${tier}})
      qm_pch_timestamp_off(${host})
      qm_pch_for_ccache(${host})
    endif()
    target_precompile_headers(${t} REUSE_FROM ${host})
    qm_pch_for_ccache(${t})
  endforeach()
  # With QM_PCH_CODEGEN, the inline code of each tier's header is compiled once, into the shared
  # libraries that hold the layers' objects, instead of in every unity batch.
  foreach(tier low gui devserver game)
    if(TARGET qm_lib_pch_${tier})
      qm_pch_codegen(qm_lib_pch_${tier})
      if(TARGET qm_lib_pch_${tier}_code)
        get_target_property(bin qm_lib_pch_${tier} BINARY_DIR)
        target_sources(qm_shared PRIVATE ${bin}/CMakeFiles/qm_lib_pch_${tier}.dir/cmake_pch_code.o)
        if(NOT tier STREQUAL "game")
          target_sources(qm_shared_toolkit PRIVATE ${bin}/CMakeFiles/qm_lib_pch_${tier}.dir/cmake_pch_code.o)
        endif()
      endif()
    endif()
  endforeach()
endfunction()

# qm_self_contained_executables(): with QM_SHARED_LIBS and QM_SELF_CONTAINED_DOUBLE, the double
# (quillmoor-devserver) takes the objects of the layers it is made of, and the inline code of their
# tiers' precompiled headers, instead of the shared library that holds the whole client; it is
# linked position-dependent, so its own data needs no relocation at start either. Called once the
# layers and the precompiled headers are defined.
function(qm_self_contained_executables)
  if(NOT QM_SHARED_LIBS OR NOT QM_SELF_CONTAINED_DOUBLE OR NOT TARGET quillmoor-devserver)
    return()
  endif()
  set(t quillmoor-devserver)
  foreach(layer qm_devserver qm_servernet qm_devcontent qm_core qm_base)
    target_sources(${t} PRIVATE $<TARGET_OBJECTS:${layer}_objects>)
    target_include_directories(${t} PRIVATE $<TARGET_PROPERTY:${layer}_objects,INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  foreach(tier low devserver)
    if(TARGET qm_lib_pch_${tier}_code)
      get_target_property(bin qm_lib_pch_${tier} BINARY_DIR)
      target_link_libraries(${t} PRIVATE ${bin}/CMakeFiles/qm_lib_pch_${tier}.dir/cmake_pch_code.o)
      add_dependencies(${t} qm_lib_pch_${tier}_code)
    endif()
  endforeach()
  target_link_libraries(${t} PRIVATE qm_outside_libs)
  set_target_properties(${t} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_link_options(${t} PRIVATE -no-pie)
endfunction()

# The targets of a folder and of the folders below it.
function(qm_targets_below dir variable)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(folder ${folders})
    qm_targets_below(${folder} below)
    list(APPEND targets ${below})
  endforeach()
  set(${variable} ${targets} PARENT_SCOPE)
endfunction()

# qm_float_casts_plugin(): with QM_FLOAT_CASTS_PLUGIN (the float_casts test, clang's headers
# found), the compiler plugin of the float-to-integer check (tools/float-casts-plugin.cpp) is
# built first and loaded into every compile of the client's own code, the translation units that
# tools/float-casts.py checks (the client's folders, their tests, tools and precompiled headers
# left out): each writes its sites beside its object (<object>.float-casts). Called once every
# target exists.
function(qm_float_casts_plugin)
  if(NOT QM_FLOAT_CASTS_PLUGIN)
    return()
  endif()
  set(source ${PROJECT_SOURCE_DIR}/tools/float-casts-plugin.cpp)
  set(werror)
  if(QM_WERROR)
    set(werror -Werror)
  endif()
  # Built as clang's own libraries are (no run-time type information), without the build's
  # instrumentation: clang loads it.
  add_custom_command(OUTPUT ${QM_FLOAT_CASTS_PLUGIN}
    COMMAND ${CMAKE_CXX_COMPILER} -shared -fPIC -O1 -g0 -std=c++17 -fno-rtti -fno-exceptions -Wall -Wextra ${werror}
            -isystem ${QM_FLOAT_CASTS_HEADERS} -D__STDC_CONSTANT_MACROS -D__STDC_FORMAT_MACROS -D__STDC_LIMIT_MACROS
            ${source} -o ${QM_FLOAT_CASTS_PLUGIN}
    DEPENDS ${source}
    COMMENT "Building the float-to-integer check's compiler plugin"
    VERBATIM)
  add_custom_target(qm_float_casts_plugin DEPENDS ${QM_FLOAT_CASTS_PLUGIN})
  set(client base core engine net records protocol data resources user gui effects world game modules app)
  qm_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    get_target_property(dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    string(REGEX REPLACE "/.*" "" top "${rel}")
    if(NOT top IN_LIST client OR NOT type MATCHES "^(OBJECT_LIBRARY|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
       OR t MATCHES "(_tests$|^qm_test|pch|^bench_)" OR t MATCHES "^(make_bitmap_font|swfdump)$")
      continue()
    endif()
    target_compile_options(${t} PRIVATE "-fplugin=${QM_FLOAT_CASTS_PLUGIN}"
      "SHELL:-Xclang -plugin-arg-qm-float-casts -Xclang root=${PROJECT_SOURCE_DIR}"
      "SHELL:-Xclang -plugin-arg-qm-float-casts -Xclang matcher=${PROJECT_SOURCE_DIR}/tools/float-casts.matcher")
    add_dependencies(${t} qm_float_casts_plugin)
  endforeach()
endfunction()
