# The include check: reads every #include of the sources, written
# "folder/...", <folder/...> or with "../" and "./" (resolved from the file's
# own folder), and stops with one line per fault when a file includes
#  - a folder of a library its own library does not link (directly or
#    through the libraries it links), or
#  - a header of another subsystem than that subsystem's public header
#    <folder>/<folder>.h and the headers of its data library <folder>/data/.
#
#   cmake -DSB_SOURCE=<src> -DSB_LAYERS=<rules> [-DSB_STAMP=<file>] -P CheckLayers.cmake
#
# The rules file (written by the configuration as layers.cmake) sets
#   SB_LAYER_LIBRARIES             every library (and program) with sources under <src>
#   SB_LAYER_FOLDERS_<lib>         its folders, relative to <src> ("." for <src> itself)
#   SB_LAYER_CLOSURE_<lib>         the library and every library it links, directly or not
#   SB_LAYER_INTERFACES_<lib>      headers it may include without linking their library
#                                  (an interface it implements for another to load)
#   SB_LAYER_SUBSYSTEMS            the folders that show others only their public header
# SB_STAMP is touched when the sources pass.
cmake_minimum_required(VERSION 3.24)

if(NOT SB_SOURCE OR NOT SB_LAYERS)
  message(FATAL_ERROR "CheckLayers.cmake needs -DSB_SOURCE=<src> and -DSB_LAYERS=<rules>")
endif()
include(${SB_LAYERS})
get_filename_component(_root "${SB_SOURCE}" ABSOLUTE)
get_filename_component(_shown "${_root}" NAME)

# Folder -> library.
foreach(_lib IN LISTS SB_LAYER_LIBRARIES)
  foreach(_f IN LISTS SB_LAYER_FOLDERS_${_lib})
    set("_owner_${_f}" ${_lib})
  endforeach()
endforeach()

# The line of the first occurrence of text in content.
function(_line_of content text out)
  string(FIND "${content}" "${text}" _at)
  string(SUBSTRING "${content}" 0 ${_at} _before)
  string(REGEX MATCHALL "\n" _breaks "${_before}")
  list(LENGTH _breaks _n)
  math(EXPR _n "${_n} + 1")
  set(${out} ${_n} PARENT_SCOPE)
endfunction()

set(_faults)
file(GLOB_RECURSE _files RELATIVE "${_root}" "${_root}/*.h" "${_root}/*.cpp")
list(SORT _files)
foreach(_file IN LISTS _files)
  get_filename_component(_folder "${_file}" DIRECTORY)
  if(_folder STREQUAL "")
    set(_folder ".")
  endif()
  set(_lib "${_owner_${_folder}}")
  if(NOT _lib)
    list(APPEND _faults "${_shown}/${_file}: the folder ${_folder} belongs to no library")
    continue()
  endif()
  string(REGEX MATCH "^[^/]+" _ownTop "${_folder}")
  file(READ "${_root}/${_file}" _text)
  # A semicolon would split the matches; no include path holds one.
  string(REPLACE ";" " " _text "${_text}")
  string(REGEX MATCHALL "(^|\n)[ \t]*#[ \t]*include[ \t]*[\"<][^\">\n]+[\">]" _includes "${_text}")
  foreach(_directive IN LISTS _includes)
    string(REGEX REPLACE "^.*[\"<]([^\">]+)[\">]$" "\\1" _inc "${_directive}")
    # A quoted path that names a file from the including file's folder is
    # read from there ("../stockin/xzrk.h", "./form.h", "form.h"); any other
    # path from the source root. Either way it is checked as the path from
    # the root that it reaches.
    if(_directive MATCHES "\"[^\"]+\"$" AND EXISTS "${_root}/${_folder}/${_inc}")
      set(_inc "${_folder}/${_inc}")
    endif()
    cmake_path(NORMAL_PATH _inc)
    if(_inc MATCHES "^\\.\\./" OR _inc MATCHES "^/" OR NOT EXISTS "${_root}/${_inc}")
      continue()  # not a file of the sources (a system, generated or outside header)
    endif()
    get_filename_component(_incFolder "${_inc}" DIRECTORY)
    if(_incFolder STREQUAL "")
      set(_incFolder ".")
    endif()
    set(_incLib "${_owner_${_incFolder}}")
    if(NOT _incLib)
      continue()  # a folder no library owns (reported for its own files)
    endif()
    string(REGEX MATCH "^[^/]+" _top "${_inc}")
    set(_fault)
    if(NOT _incLib IN_LIST SB_LAYER_CLOSURE_${_lib} AND NOT _inc IN_LIST SB_LAYER_INTERFACES_${_lib})
      set(_fault "includes ${_inc}, but ${_lib} does not link ${_incLib}")
    elseif(_top IN_LIST SB_LAYER_SUBSYSTEMS AND NOT _top STREQUAL _ownTop AND NOT _inc STREQUAL "${_top}/${_top}.h"
           AND NOT _inc MATCHES "^${_top}/data/")
      set(_fault "${_inc} is private to ${_top}: include ${_top}/${_top}.h")
    endif()
    if(_fault)
      string(REGEX REPLACE "^\n" "" _directive "${_directive}")
      _line_of("${_text}" "${_directive}" _line)
      list(APPEND _faults "${_shown}/${_file}:${_line}: ${_fault}")
    endif()
  endforeach()
endforeach()

if(_faults)
  foreach(_f IN LISTS _faults)
    message(NOTICE "${_f}")
  endforeach()
  message(FATAL_ERROR "includes that run up a layer or into another subsystem's private headers")
endif()
if(SB_STAMP)
  file(TOUCH "${SB_STAMP}")
endif()
