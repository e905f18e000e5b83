# The include check. It judges what the compiler really opened while it
# compiled one file of a library, not how an include is spelt: each compile
# of a library of the sources runs through cmake/layeredcompile.sh, which
# adds -H to the whole compile command (include folders, -include, compile
# options, definitions, precompiled headers, whatever the target sets) and
# hands the list of opened files, with the depth each was opened at, to this
# script. Every file is judged by its real path (symbolic links resolved),
# whoever opened it and wherever it lies. The check stops the compile with
# one line per fault, naming the file that opened the header, when a compile
#  - compiles a file into a library that does not own its folder, or a file
#    that lies outside src/ in no library's folder (a .cc, .c or any other
#    source: every compile of the library is checked),
#  - opens a file under the source root of a folder whose library the
#    opener's library does not link (directly or through the libraries it
#    links), or of a folder no library owns,
#  - opens a header of another subsystem than that subsystem's public header
#    <folder>/<folder>.h and the headers of its data library <folder>/data/
#    (a public header may include its own subsystem's private ones),
#  - opens a file of the project outside src/ (tools/, tests/ ...), or a file
#    of the build folder that is not the library's own (its moc and autogen
#    files, its precompiled header, a generated source it lists),
#  - below the line (the libraries without widgets), opens a header of any
#    Qt module but Qt Core (decided by the module folder under Qt's include
#    root, or a framework's name), also one the include paths do not reach,
#  - opens a header of SB_LAYER_DATA_ONLY_HEADERS while the file it compiles
#    includes widgets (its compile opens a header of a Qt module other than
#    Qt Core),
#  - in a library with widgets, opens SQLite's header (sqlite3.h, sqlite3ext.h,
#    wherever it lies).
# What a file opens is judged by the library of the nearest file of the
# sources above it: a header outside src/, a system or a Qt header passes
# its includes on to be judged as its opener's.
#
# The same run reads what the object calls (nm): a file that includes
# widgets calls no member that takes a WriteKey (the writing members of
# Query), nothing of EditableQuery or Statement, not Connection::exec, and
# opens no unit of work (Transaction); a library with widgets calls no
# SQLite function, no function that takes or gives a handle, and loads no
# code by name (dlopen, dlsym, QLibrary); no file but those listed in
# SB_LAYER_FILE_WRITERS calls a function that writes, copies, renames or
# links a file by its name, copies the database, or runs another program;
# a file that includes widgets removes no file; and no object refers weakly
# to anything (a weak reference links to nothing in a library's link probe
# and to the function in the program). Every undefined reference is read,
# weak ones included, by its name without a symbol version. An object that passes
# leaves <object>.checked, its SHA-1, which the archive check below takes as
# checked.
#
# One compile (run by layeredcompile.sh):
#   cmake -DSB_RULES=<target rules> -DSB_TREE=<compiler's -H output>
#         -DSB_FILE=<source as compiled> [-DSB_DEPFILE=<compiler's dependency list>]
#         [-DSB_OBJECT=<object written>] -P CheckLayers.cmake
# One library's archive (every member compiled through its check):
#   cmake -DSB_ARCHIVE=<lib.a> -DSB_AR=<ar> -DSB_OBJECTS=<the library's object folder>
#         -DSB_LIBRARY=<name> -DSB_STAMP=<file> -P CheckLayers.cmake
# The whole tree (every file of the sources lies in a folder of a library):
#   cmake -DSB_SOURCE=<src> -DSB_LAYERS=<rules> [-DSB_STAMP=<file>]
#         [-DSB_LAUNCHERS=<file> -DSB_LAUNCHER=<layeredcompile.sh>] -P CheckLayers.cmake
# With SB_LAUNCHERS (SB_LAUNCHER_CXX_<lib>, SB_LAUNCHER_C_<lib>: the compiler
# launchers the build gives each library) it also stops when a library
# compiles without the check.
#
# A target's rules file (written by the configuration as layers/<target>.cmake)
# sets
#   SB_LAYER_TARGET                 the library (or program) compiled
#   SB_LAYER_ROOT, SB_LAYER_SOURCE, SB_LAYER_BINARY
#                                   the project, its src/ and the build folder (real paths)
#   SB_LAYER_OWN                    the files and folders of the build folder the target owns
#   SB_LAYER_QT_ROOTS               Qt's include roots (real paths): a header's module is
#                                   its first folder below one
#   SB_LAYER_SUBSYSTEMS             the folders that show others only their public header
#   SB_LAYER_LIBRARIES              every library (and program) with sources under src/
#   SB_LAYER_FOLDERS_<lib>          its folders, relative to src/ ("." for src/ itself)
#   SB_LAYER_CLOSURE_<lib>          the library and every library it links, directly or not
#                                   (for the target and the libraries it reaches)
#   SB_LAYER_INTERFACES_<lib>       headers it may include without linking their library
#                                   (an interface it implements for another to load)
#   SB_LAYER_NO_WIDGETS             the libraries below the line
#   SB_LAYER_DATA_ONLY_HEADERS      headers, relative to src/, that a file including
#                                   widgets may not open
#   SB_LAYER_FILE_WRITERS           "file|way" (file relative to src/): the files that may
#                                   write a file round platform/filewrite.h, each the way
#                                   named (one of _fileWays below, or * for any)
#   SB_LAYER_NM                     the nm that reads an object's calls
# The tree's rules file (layers.cmake) sets SB_LAYER_LIBRARIES and the folders.
cmake_minimum_required(VERSION 3.24)

function(_fail faults)
  list(REMOVE_DUPLICATES faults)
  foreach(_f IN LISTS faults)
    message(NOTICE "${_f}")
  endforeach()
  message(FATAL_ERROR "includes that run up a layer, into another subsystem's private headers "
                      "or into widgets below the line")
endfunction()

# The folder of a path from the source root ("." for the root itself).
function(_folder_of rel out)
  get_filename_component(_f "${rel}" DIRECTORY)
  if(_f STREQUAL "")
    set(_f ".")
  endif()
  set(${out} "${_f}" PARENT_SCOPE)
endfunction()

# ---- one library's archive: each member is an object its compiles checked
# (an object library's, one added by a command or an archiver option is not).
if(SB_ARCHIVE)
  if(SB_STAMP)
    file(REMOVE "${SB_STAMP}")
  endif()
  file(GLOB_RECURSE _ledger LIST_DIRECTORIES false "${SB_OBJECTS}/*.checked")
  set(_checked)
  foreach(_l IN LISTS _ledger)
    file(STRINGS "${_l}" _h LIMIT_COUNT 1)
    set("_checked_${_h}" 1)
  endforeach()
  set(_members "${SB_STAMP}.members")
  file(REMOVE_RECURSE "${_members}")
  file(MAKE_DIRECTORY "${_members}")
  execute_process(COMMAND "${SB_AR}" t "${SB_ARCHIVE}" OUTPUT_VARIABLE _names RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${SB_AR} cannot list ${SB_ARCHIVE}")
  endif()
  string(REGEX MATCHALL "[^\n]+" _names "${_names}")
  get_filename_component(_shown "${SB_ARCHIVE}" NAME)
  set(_faults)
  set(_done)
  foreach(_n IN LISTS _names)
    if(_n IN_LIST _done)
      continue()
    endif()
    list(APPEND _done "${_n}")
    # Members of one name are taken one by one (ar's N): the archive may
    # hold several.
    set(_count 0)
    foreach(_m IN LISTS _names)
      if(_m STREQUAL _n)
        math(EXPR _count "${_count} + 1")
      endif()
    endforeach()
    foreach(_i RANGE 1 ${_count})
      set(_at "${_members}/${_i}")
      file(MAKE_DIRECTORY "${_at}")
      execute_process(COMMAND "${SB_AR}" xN ${_i} "${SB_ARCHIVE}" "${_n}" WORKING_DIRECTORY "${_at}" RESULT_VARIABLE _rc)
      if(NOT _rc EQUAL 0 OR NOT EXISTS "${_at}/${_n}")
        list(APPEND _faults "${SB_LIBRARY}: ${SB_AR} cannot take ${_n} out of ${_shown}")
        continue()
      endif()
      file(SHA1 "${_at}/${_n}" _h)
      file(REMOVE "${_at}/${_n}")
      if(NOT DEFINED "_checked_${_h}")
        list(APPEND _faults "${SB_LIBRARY}: ${_shown} holds ${_n}, an object that did not compile through the include check of ${SB_LIBRARY}")
      endif()
    endforeach()
  endforeach()
  file(REMOVE_RECURSE "${_members}")
  if(_faults)
    foreach(_f IN LISTS _faults)
      message(NOTICE "${_f}")
    endforeach()
    message(FATAL_ERROR "objects in a library that its include check did not compile: "
                        "a library's sources are compiled as its own (no object library, no object added)")
  endif()
  file(TOUCH "${SB_STAMP}")
  return()
endif()

# ---- the whole tree: every file lies in a folder of a library.
if(NOT SB_TREE)
  if(NOT SB_SOURCE OR NOT SB_LAYERS)
    message(FATAL_ERROR "CheckLayers.cmake needs -DSB_RULES and -DSB_TREE, or -DSB_SOURCE and -DSB_LAYERS")
  endif()
  include(${SB_LAYERS})
  get_filename_component(_root "${SB_SOURCE}" ABSOLUTE)
  get_filename_component(_shown "${_root}" NAME)
  if(SB_STAMP)
    file(REMOVE "${SB_STAMP}")
  endif()
  foreach(_lib IN LISTS SB_LAYER_LIBRARIES)
    foreach(_f IN LISTS SB_LAYER_FOLDERS_${_lib})
      set("_owner_${_f}" ${_lib})
    endforeach()
  endforeach()
  set(_faults)
  file(GLOB_RECURSE _files LIST_DIRECTORIES false RELATIVE "${_root}" "${_root}/*")
  list(SORT _files)
  foreach(_file IN LISTS _files)
    _folder_of("${_file}" _folder)
    if(NOT _owner_${_folder})
      list(APPEND _faults "${_shown}/${_file}: the folder ${_folder} belongs to no library")
    endif()
  endforeach()
  # Every library compiles through the launcher that runs the check.
  if(SB_LAUNCHERS)
    include(${SB_LAUNCHERS})
    foreach(_lib IN LISTS SB_LAYER_LIBRARIES)
      foreach(_lang CXX C)
        list(SUBLIST SB_LAUNCHER_${_lang}_${_lib} 0 2 _first)
        if(NOT _first STREQUAL "sh;${SB_LAUNCHER}")
          list(APPEND _faults "${_lib}: its ${_lang} compiles do not run through ${SB_LAUNCHER}, so their includes go unchecked")
        endif()
      endforeach()
    endforeach()
  endif()
  if(_faults)
    _fail("${_faults}")
  endif()
  if(SB_STAMP)
    file(TOUCH "${SB_STAMP}")
  endif()
  return()
endif()

# ---- one compile.
include(${SB_RULES})
set(_target ${SB_LAYER_TARGET})
foreach(_lib IN LISTS SB_LAYER_LIBRARIES)
  foreach(_f IN LISTS SB_LAYER_FOLDERS_${_lib})
    set("_owner_${_f}" ${_lib})
  endforeach()
endforeach()
# A file of the target's own in the build folder is judged as if it lay in
# the target's first folder.
list(GET SB_LAYER_FOLDERS_${_target} 0 _ownFolder)
set(_ownRel "${_ownFolder}/-")

# What a path is: sets _kind (src, own, build, project, qt, system), _rel
# (from src/ for src), _module (qt) and _shown (from the project, or whole).
macro(_classify path)
  file(REAL_PATH "${path}" _real)
  set(_rel "")
  set(_module "")
  set(_shown "${_real}")
  string(FIND "${_real}" "${SB_LAYER_ROOT}/" _at)
  if(_at EQUAL 0)
    string(LENGTH "${SB_LAYER_ROOT}/" _n)
    string(SUBSTRING "${_real}" ${_n} -1 _shown)
  endif()
  string(FIND "${_real}" "${SB_LAYER_BINARY}/" _at)
  if(_at EQUAL 0)
    set(_kind build)
    foreach(_o IN LISTS SB_LAYER_OWN)
      string(FIND "${_real}/" "${_o}/" _at)
      if(_at EQUAL 0)
        set(_kind own)
        break()
      endif()
    endforeach()
  else()
    string(FIND "${_real}" "${SB_LAYER_SOURCE}/" _at)
    if(_at EQUAL 0)
      set(_kind src)
      string(LENGTH "${SB_LAYER_SOURCE}/" _n)
      string(SUBSTRING "${_real}" ${_n} -1 _rel)
    else()
      set(_kind system)
      foreach(_q IN LISTS SB_LAYER_QT_ROOTS)
        string(FIND "${_real}" "${_q}/" _at)
        if(_at EQUAL 0)
          string(LENGTH "${_q}/" _n)
          string(SUBSTRING "${_real}" ${_n} -1 _module)
          set(_kind qt)
          break()
        endif()
      endforeach()
      if(_kind STREQUAL "system" AND _real MATCHES "/(Qt[A-Za-z0-9]+)\\.framework/(Headers/)?(.*)$")
        set(_module "${CMAKE_MATCH_1}/${CMAKE_MATCH_3}")
        set(_kind qt)
      endif()
      if(_kind STREQUAL "system")
        string(FIND "${_real}" "${SB_LAYER_ROOT}/" _at)
        if(_at EQUAL 0)
          set(_kind project)
        endif()
      endif()
    endif()
  endif()
endmacro()

# Judges a file the compiler opened, opened by the file _by (its kind
# _byKind, its library _byLib and path _byRel from src/ as they are
# judged): adds to _faults, _withWidgets and _dataOnly; sets what the file's
# own includes are judged by (_judgeLib, _judgeRel) and its _kind. `private`
# FALSE leaves out the rule of another subsystem's private headers (for a
# file whose opener is not known).
macro(_judge_open path private)
  _classify("${path}")
  set("_seen_${_real}" 1)
  set(_judgeLib ${_byLib})
  set(_judgeRel "${_byRel}")
  if(_kind STREQUAL "src")
    _folder_of("${_rel}" _incFolder)
    set(_incLib "${_owner_${_incFolder}}")
    string(REGEX MATCH "^[^/]+" _top "${_rel}")
    string(REGEX MATCH "^[^/]+" _byTop "${_byRel}")
    if(NOT _incLib)
      list(APPEND _faults "${_by}: includes ${_rel}, but the folder ${_incFolder} belongs to no library")
    elseif(DEFINED SB_LAYER_CLOSURE_${_byLib} AND NOT _incLib IN_LIST SB_LAYER_CLOSURE_${_byLib}
           AND NOT _rel IN_LIST SB_LAYER_INTERFACES_${_byLib})
      list(APPEND _faults "${_by}: includes ${_rel}, but ${_byLib} does not link ${_incLib}")
    elseif(${private} AND _top IN_LIST SB_LAYER_SUBSYSTEMS AND NOT _top STREQUAL _byTop AND NOT _rel STREQUAL "${_top}/${_top}.h"
           AND NOT _rel MATCHES "^${_top}/data/")
      list(APPEND _faults "${_by}: ${_rel} is private to ${_top}: include ${_top}/${_top}.h")
    endif()
    if(_incLib)
      set(_judgeLib ${_incLib})
    endif()
    set(_judgeRel "${_rel}")
    if(_rel IN_LIST SB_LAYER_DATA_ONLY_HEADERS)
      list(APPEND _dataOnly "${_rel}|${_by}")
    endif()
  elseif(_kind STREQUAL "own")
    set(_judgeLib ${_target})
    set(_judgeRel "${_ownRel}")
  elseif(_kind STREQUAL "build")
    if(NOT _byKind STREQUAL "build")
      list(APPEND _faults "${_by}: includes ${_shown}, a file of the build folder that is not ${_target}'s own")
    endif()
  elseif(_kind STREQUAL "project")
    if(NOT _byKind STREQUAL "project")
      _folder_of("${_shown}" _incFolder)
      list(APPEND _faults "${_by}: includes ${_shown}, but the folder ${_incFolder} belongs to no library")
    endif()
  elseif(_kind STREQUAL "system" AND _real MATCHES "/sqlite3(ext)?\\.h$" AND NOT _target IN_LIST SB_LAYER_NO_WIDGETS)
    list(APPEND _faults "${_by}: includes ${_shown}, but ${_target} holds widgets: the database is reached through platform/db")
  elseif(_kind STREQUAL "qt" AND NOT _module MATCHES "^QtCore/")
    set(_kind widgets)
    set(_widgets TRUE)
    foreach(_r IN LISTS _stackRel)
      if(NOT _r STREQUAL _ownRel AND NOT _r IN_LIST _withWidgets)
        list(APPEND _withWidgets "${_r}")
      endif()
    endforeach()
    if(NOT _byKind STREQUAL "widgets")
      if(_byLib IN_LIST SB_LAYER_NO_WIDGETS)
        list(APPEND _faults "${_by}: includes ${_module}, but ${_byLib} holds no widgets")
      elseif(_target IN_LIST SB_LAYER_NO_WIDGETS)
        list(APPEND _faults "${_by}: includes ${_module}, but ${_target} holds no widgets")
      endif()
    endif()
  endif()
endmacro()

# The stack of open files, one entry per depth: its kind, its shown path,
# the library and the path from src/ its includes are judged by.
set(_stackKind)
set(_stackShown)
set(_stackLib)
set(_stackRel)
set(_faults)
set(_withWidgets)   # the files of the sources through which widgets are reached
set(_dataOnly)      # "header|opener" of the data-only headers opened
set(_widgets FALSE) # the compile opened a header of a module other than Qt Core

# Depth 0: the file compiled belongs to the target.
_classify("${SB_FILE}")
set(_fileShown "${_shown}")
set(_fileRel "${_rel}")
if(_kind STREQUAL "src")
  _folder_of("${_rel}" _folder)
  set(_owner "${_owner_${_folder}}")
  if(NOT _owner)
    list(APPEND _faults "${_shown}: the folder ${_folder} belongs to no library")
  elseif(NOT _owner STREQUAL _target)
    list(APPEND _faults "${_shown}: compiled into ${_target}, but the folder ${_folder} belongs to ${_owner}")
  endif()
  list(APPEND _stackRel "${_rel}")
elseif(_kind STREQUAL "own")
  list(APPEND _stackRel "${_ownRel}")
else()
  list(APPEND _faults "${_shown}: compiled into ${_target}, but it lies outside src/ in a folder no library owns")
  list(APPEND _stackRel "${_ownRel}")
endif()
list(APPEND _stackKind ${_kind})
list(APPEND _stackShown "${_shown}")
list(APPEND _stackLib ${_target})

file(STRINGS "${SB_TREE}" _lines REGEX "^(\\.+|!) |: fatal error: .*: No such file or directory")
set(_missing)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^(\\.+) (.+)$")
    string(LENGTH "${CMAKE_MATCH_1}" _depth)
    set(_path "${CMAKE_MATCH_2}")
  elseif(_line MATCHES "^! (.+)$")
    set(_depth 1)  # a precompiled header stands for the headers it was made of
    set(_path "${CMAKE_MATCH_1}")
  elseif(_line MATCHES "^(.+):[0-9]+:[0-9]+: fatal error: (.+): No such file or directory")
    list(APPEND _missing "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
    continue()
  else()
    continue()
  endif()
  list(SUBLIST _stackKind 0 ${_depth} _stackKind)
  list(SUBLIST _stackShown 0 ${_depth} _stackShown)
  list(SUBLIST _stackLib 0 ${_depth} _stackLib)
  list(SUBLIST _stackRel 0 ${_depth} _stackRel)
  math(EXPR _parentAt "${_depth} - 1")
  list(GET _stackKind ${_parentAt} _byKind)
  list(GET _stackShown ${_parentAt} _by)
  list(GET _stackLib ${_parentAt} _byLib)
  list(GET _stackRel ${_parentAt} _byRel)

  set("_seenRaw_${_path}" 1)
  _judge_open("${_path}" TRUE)
  list(APPEND _stackKind ${_kind})
  list(APPEND _stackShown "${_shown}")
  list(APPEND _stackLib ${_judgeLib})
  list(APPEND _stackRel "${_judgeRel}")
endforeach()

# The compiler's dependency list names what -H leaves out (a header given
# by -include or -imacros and all it opens): each file it names that the
# list of opened files did not is judged as opened by the file compiled.
if(SB_DEPFILE AND EXISTS "${SB_DEPFILE}")
  file(READ "${SB_DEPFILE}" _deps)
  string(REPLACE "\\\n" " " _deps "${_deps}")
  string(REPLACE "\\ " "<space>" _deps "${_deps}")
  string(REGEX REPLACE "^[^:]*: " "" _deps "${_deps}")
  string(REGEX MATCHALL "[^ \t\n]+" _deps "${_deps}")
  list(SUBLIST _stackKind 0 1 _stackKind)
  list(SUBLIST _stackShown 0 1 _stackShown)
  list(SUBLIST _stackLib 0 1 _stackLib)
  list(SUBLIST _stackRel 0 1 _stackRel)
  set(_byKind ${_stackKind})
  set(_by "${_stackShown}")
  set(_byLib ${_stackLib})
  set(_byRel "${_stackRel}")
  file(REAL_PATH "${SB_FILE}" _fileReal)
  set("_seen_${_fileReal}" 1)
  foreach(_d IN LISTS _deps)
    string(REPLACE "<space>" " " _d "${_d}")
    if(DEFINED "_seenRaw_${_d}")
      continue()
    endif()
    file(REAL_PATH "${_d}" _dReal)
    if(NOT DEFINED "_seen_${_dReal}")
      _judge_open("${_d}" FALSE)
      if(_kind STREQUAL "widgets")
        set(_byKind widgets)  # the first module header is named, not all it opens
      endif()
    endif()
  endforeach()
endif()

# A header the include paths do not reach stops the compile; below the line
# it is named when it is a header of a module other than Qt Core
# (<QMessageBox> written in a data file).
foreach(_m IN LISTS _missing)
  string(REGEX MATCH "^(.*)\\|(.*)$" _ "${_m}")
  set(_header "${CMAKE_MATCH_2}")
  _classify("${CMAKE_MATCH_1}")
  set(_byLib ${_target})
  if(_kind STREQUAL "src")
    _folder_of("${_rel}" _folder)
    if(_owner_${_folder})
      set(_byLib ${_owner_${_folder}})
    endif()
  endif()
  foreach(_q IN LISTS SB_LAYER_QT_ROOTS)
    file(GLOB _found LIST_DIRECTORIES false "${_q}/*/${_header}" "${_q}/${_header}")
    foreach(_h IN LISTS _found)
      string(LENGTH "${_q}/" _n)
      string(SUBSTRING "${_h}" ${_n} -1 _module)
      string(REGEX MATCH "^[^/]+" _module "${_module}")
      if(NOT _module STREQUAL "QtCore" AND _byLib IN_LIST SB_LAYER_NO_WIDGETS)
        list(APPEND _faults "${_shown}: includes ${_header} of ${_module}, but ${_byLib} holds no widgets")
      endif()
    endforeach()
  endforeach()
endforeach()

# A file that includes widgets opens no data-only header.
if(_widgets)
  foreach(_d IN LISTS _dataOnly)
    string(REGEX MATCH "^(.*)\\|(.*)$" _ "${_d}")
    list(APPEND _faults "${_fileShown}: includes widgets, so it may not open ${CMAKE_MATCH_1} (opened by ${CMAKE_MATCH_2})")
  endforeach()
endif()

if(_faults)
  _fail("${_faults}")
endif()

# What the object calls. A file that includes widgets calls nothing that
# writes: no member that takes a WriteKey (Query's writers, whatever class
# reaches them), nothing of EditableQuery or Statement, not Connection::exec,
# nothing of the connection's statement cache (which compiles any text, and
# SQLCipher acts on some pragmas as it compiles them), no SQL function added
# to the connections; and no unit of work (a Transaction held by a window
# would keep every later save from the file). A library with widgets calls
# nothing of SQLite: no sqlite3 or sqlcipher function, no function that
# takes or gives a handle (Connection::handle, openStandalone), and no
# function found by its name at run time (dlopen, dlsym, QLibrary,
# QPluginLoader, or by walking the loaded objects: dlinfo,
# dl_iterate_phdr), which nm would not see. No file writes a file round the
# program's writer, nor copies the database (Connection::copyTo), but as
# SB_LAYER_FILE_WRITERS lists it; a file that includes widgets removes no
# file (unlink, remove, rmdir, std::filesystem::remove, QFile::remove,
# QDir::removeRecursively ...): a data function does. No object refers
# weakly to anything but what the toolchain itself leaves weak. The names
# are the compiler's own, whatever the source declared or spelt (a weak
# reference, a name given by asm, a symbol version); what a file does
# without a call (through memory it reaches by a cast) is not read.
if(SB_OBJECT AND EXISTS "${SB_OBJECT}")
  if(NOT SB_LAYER_NM)
    message(FATAL_ERROR "the rules name no nm (SB_LAYER_NM) to read ${SB_OBJECT} with")
  endif()
  execute_process(COMMAND "${SB_LAYER_NM}" -u -C "${SB_OBJECT}" OUTPUT_VARIABLE _symbols RESULT_VARIABLE _nm)
  if(NOT _nm EQUAL 0)
    _fail("${_fileShown}: ${SB_LAYER_NM} cannot read the object ${SB_OBJECT}")
  endif()
  string(REPLACE ";" "\\;" _symbols "${_symbols}")
  string(REPLACE "\n" ";" _symbols "${_symbols}")
  set(_windowLibrary TRUE)
  if(_target IN_LIST SB_LAYER_NO_WIDGETS)
    set(_windowLibrary FALSE)
  endif()
  # The calls that write a file by its name round platform/filewrite.h:
  # a way's name, then what it calls.
  set(_fileWays
    "QSaveFile" "^QSaveFile::"
    "a file copied, renamed or linked"
    "^QFile::(copy|rename|link|moveToTrash)\\(|^QFile(Device)?::resize\\(QString const&|^QDir::rename\\(|^std::filesystem::(__cxx11::)?(copy|copy_file|copy_symlink|rename|create_hard_link|create_symlink|create_directory_symlink|resize_file)\\(|^(rename|renameat|renameat2|link|linkat|symlink|symlinkat)$"
    "a C or C++ file stream" "^(fopen|fopen64|freopen|freopen64|fdopen)$|basic_ofstream<|basic_fstream<|basic_filebuf<"
    "a system call that writes or creates"
    "^(creat|creat64|mkfifo|mkfifoat|mknod|mknodat|fallocate|fallocate64|posix_fallocate|posix_fallocate64|write|pwrite|pwrite64|writev|pwritev|truncate|truncate64|ftruncate|ftruncate64|mkstemp|mkstemp64|mkostemp|mkstemps|tmpfile|tmpfile64|sendfile|sendfile64|copy_file_range)$"
    "a printer or PDF writer aimed at a file name"
    "^QPrinter::setOutputFileName\\(|^QPdfWriter::QPdfWriter\\(QString const&\\)|^QTextDocumentWriter::|^QImageWriter::"
    "a picture saved under a file name" "^Q(Image|Pixmap|Picture)::save\\(QString const&"
    "Qt's settings, temporary and lock files" "^QSettings::|^QTemporaryFile::|^QLockFile::"
    "a database file opened or copied" "^sqlite3_(open|open16|open_v2|backup_init)$|^Connection::copyTo\\("
    "another program run"
    "^QProcess::(start|startDetached|startCommand|execute|open)\\(|^(system|popen|execl|execlp|execle|execv|execve|execvp|execvpe|posix_spawn|posix_spawnp|fork|vfork)$")
  # A file that includes widgets removes no file by its name: what it
  # would remove, a data function removes.
  set(_removals
    "^(unlink|unlinkat|remove|rmdir)$|^std::filesystem::(__cxx11::)?(remove|remove_all)\\(|^QFile(Device)?::remove\\(|^QDir::(remove|removeRecursively|rmdir|rmpath)\\(|^QTemporaryDir::remove\\(")
  # The references the toolchain itself leaves weak in an object (the
  # handler of a pure virtual call): every other weak reference is refused.
  set(_toolchainWeak "^(__cxa_pure_virtual|__cxa_deleted_virtual|__gmon_start__|__pthread_key_create|_ITM_deregisterTMCloneTable|_ITM_registerTMCloneTable)$")
  foreach(_s IN LISTS _symbols)
    # Every undefined reference, strong (U) or weak (w, v; W and V should a
    # nm print them), by its name without a symbol version (name@VERSION).
    if(NOT _s MATCHES "^[ \t]*([UwWvV])[ \t]+(.+)$")
      continue()
    endif()
    set(_type "${CMAKE_MATCH_1}")
    set(_s "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "@+[A-Za-z0-9_.]*$" "" _s "${_s}")
    if(_s STREQUAL "")
      continue()
    endif()
    # A weak reference links to nothing where its function is not linked
    # (the link probe of a library below) and to the function where it is
    # (the program): the link check would not see a call up a layer or into
    # widgets.
    if(_type MATCHES "^[wWvV]$" AND NOT _s MATCHES "${_toolchainWeak}")
      list(APPEND _faults "${_fileShown}: refers weakly to ${_s}, a call the link check does not hold: every reference of the sources is a strong one")
    endif()
    if(_widgets AND _s MATCHES "${_removals}")
      list(APPEND _faults "${_fileShown}: calls ${_s}, a file removed, but it includes widgets: a data function removes the file")
    endif()
    set(_ways ${_fileWays})
    while(_ways)
      list(POP_FRONT _ways _way _calls)
      if(_s MATCHES "${_calls}" AND NOT "${_fileRel}|${_way}" IN_LIST SB_LAYER_FILE_WRITERS
         AND NOT "${_fileRel}|*" IN_LIST SB_LAYER_FILE_WRITERS)
        list(APPEND _faults "${_fileShown}: calls ${_s}, ${_way}: every file is written through platform/filewrite.h")
      endif()
    endwhile()
    if(_widgets AND _s MATCHES "WriteKey|^EditableQuery::|^Statement::|^Connection::exec\\(|^StatementCache::|^StatementsOf\\(|^addNumberFunction\\(")
      list(APPEND _faults "${_fileShown}: calls ${_s}, a write, but it includes widgets")
    endif()
    if(_widgets AND _s MATCHES "^Transaction::|^Connection::(transactionDepth|unitRolledBack)\\(")
      list(APPEND _faults "${_fileShown}: calls ${_s}, a unit of work, but it includes widgets")
    endif()
    if(_windowLibrary AND _s MATCHES "sqlite3|sqlcipher|^Connection::handle\\(|^Connection::openStandalone\\(")
      list(APPEND _faults "${_fileShown}: calls ${_s}, but ${_target} holds widgets: the database is reached through platform/db")
    endif()
    if(_windowLibrary AND _s MATCHES "^(dlopen|dlmopen|dlsym|dlvsym|dlinfo|dl_iterate_phdr)(@.*)?$|^QLibrary::|^QPluginLoader::")
      list(APPEND _faults "${_fileShown}: calls ${_s}, but ${_target} holds widgets: it loads no code by name, so what it calls is what its object names")
    endif()
  endforeach()
  if(_faults)
    list(REMOVE_DUPLICATES _faults)
    foreach(_f IN LISTS _faults)
      message(NOTICE "${_f}")
    endforeach()
    message(FATAL_ERROR "calls that write rows or reach SQLite from windows (a window calls a data function "
                        "of a file without widgets), or that write a file round the program's writer")
  endif()
  # What the archive check of the library takes for checked.
  file(SHA1 "${SB_OBJECT}" _hash)
  file(WRITE "${SB_OBJECT}.checked" "${_hash}\n")
endif()
