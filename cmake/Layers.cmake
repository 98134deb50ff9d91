# Builds one static library per line of cmake/layers.txt, linked bottom up
# (no cycles): a folder's sources build into the library of its line.
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt layer_lines)

set(layer_names "")
foreach(line IN LISTS layer_lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" words "${line}")
  list(POP_FRONT words head)
  list(APPEND layer_names ${head})
  # The last word names what it uses; the rest are its folders.
  list(POP_BACK words uses)
  set(layer_${head}_folders ${words})
  foreach(dir IN LISTS words)
    set(folder_${dir}_layer ${head})
  endforeach()
  if(uses STREQUAL "-")
    set(layer_${head}_uses "")
  else()
    string(REPLACE "," ";" uses "${uses}")
    set(layer_${head}_uses ${uses})
  endif()
endforeach()

foreach(layer IN LISTS layer_names)
  set(sources_${layer} "")
  foreach(dir IN LISTS layer_${layer}_folders)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
    list(APPEND sources_${layer} ${found})
  endforeach()
endforeach()

# The libraries whose sources need QtWidgets, and why (the others build with
# the model set of Qt modules and its precompiled header, see CMakeLists.txt):
#   widgets      the widget classes themselves (platform/widgets): Canvas,
#                ListBox and its view, Window, RichTextField, ContextualMenu,
#                QuietScrollBar, the movie player, the focus ring, the screen
#                fit and the menu bars that show the menu model
#   controls, windows   window code
# A library that is not listed and includes a widget header does not compile.
# platform and app are below the widgets: the table a ListBox shows
# (CellTable), the menu model and its enabling pass, which see the window in
# front as a platform::MenuTarget, need none. The show engine keeps its cue
# rows typed (its lyric list's too) and holds no list control, hotkeys and
# midievents fire their cues from those rows, midi, playlist, lyrics and
# preferences keep the playlist's and the editors' rows in a
# platform::CellTable, and the lyric displays' fields are filled and edited by
# window code (lyrics/ui/LyricFields). So the show engine and everything it
# builds on link without Qt Widgets (the target
# quorvane_engine_without_widgets in CMakeLists.txt links them so).
set(QUORVANE_WIDGET_LIBRARIES widgets controls windows)

# The libraries build in batches of files (one compiler run per batch):
# every file of a library pays the precompiled header's load and the
# instantiation, at its end, of the templates the Qt headers' inline code
# names; a batch pays them once. The names a file keeps to itself (anonymous
# namespaces, static helpers, macros) must not meet in one batch, and most
# files keep a State, a state and a ModuleReset reset: cmake/unity_batches.py
# reads those names and packs the files into batches that share none. A batch
# can hide an include that a file lacks: scripts/check-includes.py (run by CI)
# compiles every file alone.
# The fuzz programs build file by file: a fuzz run from a fixed seed follows
# the coverage of the code as compiled, and batches would change which inputs
# scripts/fuzz-check.sh tries.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND NOT QUORVANE_FUZZ)
  set(quorvane_unity_default ON)
else()
  set(quorvane_unity_default OFF)
endif()
option(QUORVANE_UNITY_BUILD "Compile the files of the libraries and test programs in batches" ${quorvane_unity_default})
# Most batches end sooner, at a file that keeps a name another one uses; the
# window library's files fill batches of sixteen (about 18 s a step on one
# core, a small tail beside the whole build).
set(QUORVANE_UNITY_BATCH_SIZE 16 CACHE STRING "Most files in one batch of a unity build")
if(QUORVANE_UNITY_BUILD AND NOT Python3_Interpreter_FOUND)
  message(FATAL_ERROR "QUORVANE_UNITY_BUILD needs python3 (cmake/unity_batches.py)")
endif()
function(quorvane_unity_batches target)
  set(files "")
  foreach(source IN LISTS ARGN)
    if(source MATCHES "\\.cpp$")
      list(APPEND files ${source})
    endif()
  endforeach()
  if(NOT files)
    return()
  endif()
  # Every target's files are packed in one run of the packer, at the end of
  # the configuration (quorvane_pack_unity_batches): a run a target read the
  # project's headers again each time, for most of the configuration's time.
  foreach(file IN LISTS files)
    set_property(GLOBAL APPEND PROPERTY QUORVANE_UNITY_FILES "${target} ${file}")
  endforeach()
  get_property(deferred GLOBAL PROPERTY QUORVANE_UNITY_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY QUORVANE_UNITY_DEFERRED ON)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quorvane_pack_unity_batches)
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # gcc warns of a class with a base or member from an anonymous namespace
  # when the class is in an included file, there for a header that gives each
  # file a different type; in a batch every file is an included one.
  target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  # The batches are packed when CMake runs (a file added or removed makes it
  # run again, an edit does not): a file given a name that another file of its
  # batch keeps to itself fails to compile ("redefinition", "ambiguous") until
  # cmake is run again on the build folder and packs the batches anew.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/unity_batches.py)
endfunction()

function(quorvane_pack_unity_batches)
  get_property(requests GLOBAL PROPERTY QUORVANE_UNITY_FILES)
  string(REPLACE ";" "\n" requests "${requests}")
  file(WRITE ${CMAKE_BINARY_DIR}/unity_batches.txt "${requests}\n")
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/unity_batches.py ${QUORVANE_UNITY_BATCH_SIZE}
            --targets ${CMAKE_BINARY_DIR}/unity_batches.txt
    OUTPUT_VARIABLE batches RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmake/unity_batches.py failed")
  endif()
  string(REPLACE "\n" ";" batches "${batches}")
  foreach(line IN LISTS batches)
    if(line MATCHES "^([^ ]+) ([0-9]+) (.*)$")
      set_property(SOURCE ${CMAKE_MATCH_3} TARGET_DIRECTORY ${CMAKE_MATCH_1}
                   PROPERTY UNITY_GROUP ${CMAKE_MATCH_1}_${CMAKE_MATCH_2})
    endif()
  endforeach()
endfunction()

set(QUORVANE_MODEL_LIBRARIES "")
foreach(layer IN LISTS layer_names)
  set(sources ${sources_${layer}})
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  set(target quorvane_${layer})
  add_library(${target} STATIC ${sources})
  if(layer IN_LIST QUORVANE_WIDGET_LIBRARIES)
    target_link_libraries(${target} PRIVATE quorvane_qt)
    target_precompile_headers(${target} REUSE_FROM quorvane_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM quorvane_model_pch)
  endif()
  target_link_libraries(${target} PUBLIC quorvane_qt_model)
  if(QUORVANE_UNITY_BUILD)
    quorvane_unity_batches(${target} ${sources})
  endif()
  # What it may use: itself and, in turn, what the libraries it names use.
  set(layer_${layer}_reach ${layer})
  if(layer_${layer}_uses STREQUAL "*")
    target_link_libraries(${target} PUBLIC ${QUORVANE_MODEL_LIBRARIES})
    list(APPEND layer_${layer}_reach ${layer_names})
  else()
    foreach(use IN LISTS layer_${layer}_uses)
      target_link_libraries(${target} PUBLIC quorvane_${use})
      list(APPEND layer_${layer}_reach ${layer_${use}_reach})
    endforeach()
    list(APPEND QUORVANE_MODEL_LIBRARIES ${target})
  endif()
  list(REMOVE_DUPLICATES layer_${layer}_reach)
endforeach()
