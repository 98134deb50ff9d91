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
#   platform     its widget classes: Canvas, ListBox and its view, Window,
#                RichTextField, ContextualMenu, the movie player
#   app          QApplication in the menus' key handling and the file lists,
#                QWidget in the preferences store
#   midi, hotkeys, playlist, lyrics, midievents, engine, preferences
#                platform::ListBox (a QWidget, also as a hidden table) in
#                their headers and sources
#   controls, windows   window code
# A library that is not listed and includes a widget header does not compile.
set(QUORVANE_WIDGET_LIBRARIES platform app midi hotkeys playlist lyrics midievents engine
  preferences controls windows)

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
