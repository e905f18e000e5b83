# The include check. It reads what the compiler itself includes, not how an
# include is spelt: the preprocessor runs over one source file with its
# library's include paths and definitions (-M -MG -H), and every header it
# opens is judged by the file that opened it. The check stops with one line
# per fault, naming that file and the header, when a file of the sources
# includes
#  - a file under the source root of a folder whose library its own library
#    does not link (directly or through the libraries it links),
#  - a header of another subsystem than that subsystem's public header
#    <folder>/<folder>.h and the headers of its data library <folder>/data/, or
#  - below the line (the libraries without widgets), a header of Qt Widgets,
#    Gui, PrintSupport or Multimedia (a header the include paths do not
#    reach counts when it is one of theirs).
# A header that the whole file reaches only through another is judged where
# it is included: a public header may include its own subsystem's private
# ones.
#
# The same run refuses rows written from a file that includes widgets: a
# file "includes widgets" when the preprocessor, running over a source file,
# opens a header of Qt Widgets, Gui, PrintSupport or Multimedia from it or
# from any header it reaches. Such a source file, and every header of the
# sources through which it reaches one, may hold no INSERT, UPDATE or DELETE
# statement text (insert into, replace into, update <table> set, delete from,
# in any case, inside a string literal); each is named with its line. Those
# writes belong in a data file of the subsystem that owns the table.
#
# One source file:
#   cmake -DSB_SOURCE=<src> -DSB_LAYERS=<rules> -DSB_FILE=<file.cpp>
#         -DSB_COMPILER=<c++> [-DSB_FLAGS=<flags file>] [-DSB_INCLUDES=<dirs>]
#         [-DSB_DEFINES=<definitions>] [-DSB_STANDARD=<-std=...>]
#         [-DSB_STAMP=<file>] [-DSB_DEPFILE=<file>] -P CheckLayers.cmake
# The whole tree (every file of the sources lies in a folder of a library):
#   cmake -DSB_SOURCE=<src> -DSB_LAYERS=<rules> [-DSB_STAMP=<file>] -P CheckLayers.cmake
#
# The rules file (written by the configuration as layers.cmake) sets
#   SB_LAYER_SUBSYSTEMS             the folders that show others only their public header
#   SB_LAYER_LIBRARIES              every library (and program) with sources under <src>
#   SB_LAYER_FOLDERS_<lib>          its folders, relative to <src> ("." for <src> itself)
#   SB_LAYER_CLOSURE_<lib>          the library and every library it links, directly or not
#   SB_LAYER_INTERFACES_<lib>       headers it may include without linking their library
#                                   (an interface it implements for another to load)
#   SB_LAYER_NO_WIDGETS             the libraries below the line
#   SB_LAYER_WIDGET_HEADERS         the include folders of Qt Widgets, Gui, PrintSupport
#                                   and Multimedia
# The flags file sets SB_INCLUDES and SB_DEFINES, the library's include
# folders and definitions. SB_STAMP is touched when the file passes, and
# SB_DEPFILE names for the build the files it read.
cmake_minimum_required(VERSION 3.24)

if(NOT SB_SOURCE OR NOT SB_LAYERS)
  message(FATAL_ERROR "CheckLayers.cmake needs -DSB_SOURCE=<src> and -DSB_LAYERS=<rules>")
endif()
include(${SB_LAYERS})
get_filename_component(_root "${SB_SOURCE}" ABSOLUTE)
cmake_path(NORMAL_PATH _root)
string(REGEX REPLACE "/$" "" _root "${_root}")
get_filename_component(_shown "${_root}" NAME)
if(SB_STAMP)
  file(REMOVE "${SB_STAMP}")
endif()

# Folder -> library.
foreach(_lib IN LISTS SB_LAYER_LIBRARIES)
  foreach(_f IN LISTS SB_LAYER_FOLDERS_${_lib})
    set("_owner_${_f}" ${_lib})
  endforeach()
endforeach()

# The path of a file from the source root, or empty when it lies outside.
function(_in_sources path out)
  set(${out} "" PARENT_SCOPE)
  string(LENGTH "${_root}/" _n)
  string(SUBSTRING "${path}" 0 ${_n} _head)
  if(_head STREQUAL "${_root}/")
    string(SUBSTRING "${path}" ${_n} -1 _rel)
    set(${out} "${_rel}" PARENT_SCOPE)
  endif()
endfunction()

# The folder of a path from the source root ("." for the root itself).
function(_folder_of rel out)
  get_filename_component(_f "${rel}" DIRECTORY)
  if(_f STREQUAL "")
    set(_f ".")
  endif()
  set(${out} "${_f}" PARENT_SCOPE)
endfunction()

function(_pass)
  if(SB_STAMP)
    file(TOUCH "${SB_STAMP}")
  endif()
endfunction()

function(_fail faults)
  list(REMOVE_DUPLICATES faults)
  foreach(_f IN LISTS faults)
    message(NOTICE "${_f}")
  endforeach()
  message(FATAL_ERROR "includes that run up a layer, into another subsystem's private headers "
                      "or into widgets below the line")
endfunction()

# The whole tree: every file lies in a folder of a library.
if(NOT SB_FILE)
  set(_faults)
  file(GLOB_RECURSE _files RELATIVE "${_root}" "${_root}/*.h" "${_root}/*.cpp")
  list(SORT _files)
  foreach(_file IN LISTS _files)
    _folder_of("${_file}" _folder)
    if(NOT _owner_${_folder})
      list(APPEND _faults "${_shown}/${_file}: the folder ${_folder} belongs to no library")
    endif()
  endforeach()
  if(_faults)
    _fail("${_faults}")
  endif()
  _pass()
  return()
endif()

# One source file: what the preprocessor opens, each header with the depth
# it was included at (-H), and the headers it could not find (-MG).
if(NOT SB_COMPILER)
  message(FATAL_ERROR "CheckLayers.cmake needs -DSB_COMPILER=<c++> with -DSB_FILE")
endif()
if(SB_FLAGS)
  include(${SB_FLAGS})
endif()
get_filename_component(_file "${SB_FILE}" ABSOLUTE)
cmake_path(NORMAL_PATH _file)
set(_args)
foreach(_d IN LISTS SB_DEFINES)
  list(APPEND _args "-D${_d}")
endforeach()
foreach(_i IN LISTS SB_INCLUDES)
  get_filename_component(_i "${_i}" ABSOLUTE)
  list(APPEND _args "-I${_i}")
endforeach()
if(SB_STANDARD)
  list(APPEND _args ${SB_STANDARD})
endif()
string(RANDOM LENGTH 8 _tag)
set(_listing "${_file}.${_tag}.layers.d")
if(SB_STAMP)
  set(_listing "${SB_STAMP}.d.tmp")
endif()
execute_process(
  COMMAND "${SB_COMPILER}" ${_args} -x c++ -M -MG -H -MF "${_listing}" "${_file}"
  OUTPUT_QUIET
  ERROR_VARIABLE _tree
  RESULT_VARIABLE _rc)
set(_missing)
if(EXISTS "${_listing}")
  file(READ "${_listing}" _deps)
  file(REMOVE "${_listing}")
  # Names that are no path: headers the include paths did not reach.
  string(REPLACE "\\\n" " " _deps "${_deps}")
  string(REGEX REPLACE "^[^:]*:" "" _deps "${_deps}")
  string(REGEX MATCHALL "[^ \t\n]+" _deps "${_deps}")
  foreach(_d IN LISTS _deps)
    if(NOT IS_ABSOLUTE "${_d}" AND NOT EXISTS "${_d}")
      list(APPEND _missing "${_d}")
    endif()
  endforeach()
endif()

_in_sources("${_file}" _fileRel)
if(NOT _fileRel)
  message(FATAL_ERROR "${_file} lies outside ${_root}")
endif()

# A semicolon would split the lines; no path the check reads holds one.
string(REPLACE ";" " " _tree "${_tree}")
string(REGEX MATCHALL "[^\n]+" _lines "${_tree}")
# The widget modules' include folders as one pattern.
set(_widgetPattern)
foreach(_w IN LISTS SB_LAYER_WIDGET_HEADERS)
  string(REGEX REPLACE "([][.+*?()^$|\\])" "\\\\\\1" _wq "${_w}")
  list(APPEND _widgetPattern "${_wq}/")
endforeach()
list(JOIN _widgetPattern "|" _widgetPattern)
# The files of the sources through which the file reaches widgets.
set(_withWidgets)
# The files open at each depth, by their path from the source root ("-"
# for one outside it): the one at depth - 1 opened the header read.
set(_stack "${_fileRel}")
set(_read "${_file}")
set(_faults)
foreach(_line IN LISTS _lines)
  if(NOT _line MATCHES "^(\\.+) (.+)$")
    continue()  # the compiler's other words (warnings, the guard list)
  endif()
  string(LENGTH "${CMAKE_MATCH_1}" _depth)
  set(_path "${CMAKE_MATCH_2}")
  list(SUBLIST _stack 0 ${_depth} _stack)
  math(EXPR _parentAt "${_depth} - 1")
  list(GET _stack ${_parentAt} _byRel)
  # Most headers are the system's, opened by the system's: they need no
  # more than a look at their path.
  set(_inc "")
  string(FIND "${_path}" "${_root}/" _at)
  if(NOT _at EQUAL 0 AND _path MATCHES "^/" AND NOT _path MATCHES "/\\.\\.?/")
    set(_outside TRUE)
  else()
    if(NOT IS_ABSOLUTE "${_path}")
      get_filename_component(_path "${_path}" ABSOLUTE)
    endif()
    cmake_path(NORMAL_PATH _path)
    _in_sources("${_path}" _inc)
  endif()
  if(_inc)
    list(APPEND _stack "${_inc}")
    list(APPEND _read "${_path}")
  else()
    list(APPEND _stack "-")
  endif()
  if(NOT _inc AND _widgetPattern AND _path MATCHES "^(${_widgetPattern})")
    foreach(_opener IN LISTS _stack)
      if(NOT _opener STREQUAL "-" AND NOT _opener IN_LIST _withWidgets)
        list(APPEND _withWidgets "${_opener}")
      endif()
    endforeach()
  endif()
  if(_byRel STREQUAL "-")
    continue()  # a system or Qt header including its own
  endif()

  _folder_of("${_byRel}" _byFolder)
  set(_lib "${_owner_${_byFolder}}")
  if(NOT _lib)
    list(APPEND _faults "${_shown}/${_byRel}: the folder ${_byFolder} belongs to no library")
    continue()
  endif()
  set(_fault)
  if(_inc)
    _folder_of("${_inc}" _incFolder)
    set(_incLib "${_owner_${_incFolder}}")
    string(REGEX MATCH "^[^/]+" _top "${_inc}")
    string(REGEX MATCH "^[^/]+" _ownTop "${_byFolder}")
    if(NOT _incLib)
      set(_fault "includes ${_inc}, but the folder ${_incFolder} belongs to no library")
    elseif(NOT _incLib IN_LIST SB_LAYER_CLOSURE_${_lib} AND NOT _inc IN_LIST SB_LAYER_INTERFACES_${_lib})
      set(_fault "includes ${_inc}, but ${_lib} does not link ${_incLib}")
    elseif(_top IN_LIST SB_LAYER_SUBSYSTEMS AND NOT _top STREQUAL _ownTop AND NOT _inc STREQUAL "${_top}/${_top}.h"
           AND NOT _inc MATCHES "^${_top}/data/")
      set(_fault "${_inc} is private to ${_top}: include ${_top}/${_top}.h")
    endif()
  elseif(_lib IN_LIST SB_LAYER_NO_WIDGETS)
    if(NOT IS_ABSOLUTE "${_path}")
      get_filename_component(_path "${_path}" ABSOLUTE)
    endif()
    cmake_path(NORMAL_PATH _path)
    foreach(_w IN LISTS SB_LAYER_WIDGET_HEADERS)
      string(FIND "${_path}" "${_w}/" _at)
      if(_at EQUAL 0)
        get_filename_component(_module "${_w}" NAME)
        string(LENGTH "${_w}/" _n)
        string(SUBSTRING "${_path}" ${_n} -1 _name)
        set(_fault "includes ${_module}/${_name}, but ${_lib} holds no widgets")
        break()
      endif()
    endforeach()
  endif()
  if(_fault)
    list(APPEND _faults "${_shown}/${_byRel}: ${_fault}")
  endif()
endforeach()

# Below the line a header the include paths do not reach is refused when it
# is one of the widget modules' (<QMessageBox> written in a data file).
_folder_of("${_fileRel}" _fileFolder)
set(_fileLib "${_owner_${_fileFolder}}")
if(NOT _faults AND _fileLib IN_LIST SB_LAYER_NO_WIDGETS)
  foreach(_m IN LISTS _missing)
    foreach(_w IN LISTS SB_LAYER_WIDGET_HEADERS)
      if(EXISTS "${_w}/${_m}" AND NOT IS_DIRECTORY "${_w}/${_m}")
        get_filename_component(_module "${_w}" NAME)
        list(APPEND _faults "${_shown}/${_fileRel}: includes ${_m} of ${_module}, but ${_fileLib} holds no widgets")
        break()
      endif()
    endforeach()
  endforeach()
endif()

# A widget header the include paths do not reach still makes the file one
# with widgets.
foreach(_m IN LISTS _missing)
  foreach(_w IN LISTS SB_LAYER_WIDGET_HEADERS)
    if(EXISTS "${_w}/${_m}" AND NOT IS_DIRECTORY "${_w}/${_m}" AND NOT _fileRel IN_LIST _withWidgets)
      list(APPEND _withWidgets "${_fileRel}")
    endif()
  endforeach()
endforeach()

# Write statements in the files with widgets.
set(_writes)
foreach(_w IN LISTS _withWidgets)
  file(READ "${_root}/${_w}" _text)
  string(TOLOWER "${_text}" _text)
  set(_line 1)
  while(_text MATCHES "\"[^\"\n]*(insert[ \t]+into|replace[ \t]+into|delete[ \t]+from|update[ \t]+[a-z0-9_%]+[ \t]+set)[ \t(]")
    set(_found "${CMAKE_MATCH_0}")
    set(_statement "${CMAKE_MATCH_1}")
    string(FIND "${_text}" "${_found}" _at)
    string(SUBSTRING "${_text}" 0 ${_at} _before)
    string(REGEX MATCHALL "\n" _breaks "${_before}")
    list(LENGTH _breaks _n)
    math(EXPR _line "${_line} + ${_n}")
    string(REGEX REPLACE "[ \t]+" " " _statement "${_statement}")
    list(APPEND _writes "${_shown}/${_w}:${_line}: writes rows (${_statement} ...) in a file that includes widgets")
    string(LENGTH "${_found}" _len)
    math(EXPR _at "${_at} + ${_len}")
    string(SUBSTRING "${_text}" ${_at} -1 _text)
    string(REGEX MATCHALL "\n" _breaks "${_found}")
    list(LENGTH _breaks _n)
    math(EXPR _line "${_line} + ${_n}")
  endwhile()
endforeach()

if(SB_DEPFILE)
  # What the verdict rests on: the file and the headers of the sources it
  # opened. A change to any of them runs the check again.
  list(REMOVE_DUPLICATES _read)
  set(_text "${SB_STAMP}:")
  foreach(_r IN LISTS _read)
    string(REPLACE " " "\\ " _r "${_r}")
    string(APPEND _text " \\\n ${_r}")
  endforeach()
  file(WRITE "${SB_DEPFILE}" "${_text}\n")
endif()

if(_faults)
  _fail("${_faults}")
endif()
if(_writes)
  foreach(_f IN LISTS _writes)
    message(NOTICE "${_f}")
  endforeach()
  message(FATAL_ERROR "INSERT, UPDATE or DELETE statements in files that include widgets: "
                      "a data file of the subsystem that owns the table writes its rows")
endif()
# A file the preprocessor could not read to its end (an #error) is checked
# as far as it read; its compile says the rest.
_pass()
