# How this project builds fast: a compiler cache shared by the checkouts of one machine, a small
# precompiled header, and links only where a program's own code changed. The figures behind each
# choice were taken with -j3 on the 8-core development machine.

# The compiler cache, with its settings given on each call, so that they hold for this project
# whichever way it is built (scripts/build.sh, cmake --build, an IDE) and the user's own ccache
# configuration stays as it is:
# - base_dir is the source root and the working directory is not hashed: another checkout on the
#   machine (CI's fresh clone) reuses what this one compiled. The cost is that debug information
#   from such a hit names the build folder of the checkout that compiled it first.
# - sloppiness pch_defines,time_macros is what ccache asks before it caches a source compiled with
#   a precompiled header; without it every such source is "could not use precompiled header" and
#   is compiled each time. The precompiled header itself is then cached too, so that a fresh
#   checkout gets the same one, byte for byte, and its sources hit.
# - the inode cache keeps the hash of each file it has read, so the precompiled header (about
#   170 MB) is hashed once per build instead of once per source.
find_program(CCACHE_PROGRAM ccache)
find_program(ENV_PROGRAM env)
if(CCACHE_PROGRAM AND ENV_PROGRAM)
  set(velmora_compiler_launcher
    ${ENV_PROGRAM}
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
    CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros
    CCACHE_INODECACHE=1
    ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${velmora_compiler_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${velmora_compiler_launcher})
endif()

# The precompiled header of the libraries: the headers most of their sources include, not the
# umbrella headers <QtCore> and <QtWidgets>. Those made a 370 MB header that every source loaded
# (and ccache hashed) for the few classes it uses; this one compiles in a third of the time, and
# each source is faster with it than with the umbrella or with none. The sources rely on it for
# some of their includes, so it stays on every library.
set(VELMORA_PRECOMPILED_HEADERS
  <functional> <memory> <optional>
  <QHBoxLayout> <QLabel> <QList> <QLoggingCategory> <QObject> <QPainter> <QPointer> <QString>
  <QTimer> <QVariant> <QVBoxLayout> <QWidget> <QCoro/QCoroTask>)
# The libraries share one, built with the first of them. GCC takes a precompiled header only where
# the macros defined on the command line match, so the libraries go without the <target>_EXPORTS
# macro that CMake would define for each (no source uses it).
function(velmora_precompile_headers target)
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  if(TARGET VelmoraEngine AND NOT target STREQUAL VelmoraEngine)
    target_precompile_headers(${target} REUSE_FROM VelmoraEngine)
  else()
    target_precompile_headers(${target} PRIVATE ${VELMORA_PRECOMPILED_HEADERS})
  endif()
endfunction()

# A program is linked again when its own objects or the static libraries in it change, not when a
# shared library it loads does: a change to one source of App relinks libApp, not the forty test
# programs that load it.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# gold (part of binutils) links libApp in half the time of the default linker and a test program
# in a third.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold VELMORA_LINKER_GOLD)
if(VELMORA_LINKER_GOLD)
  add_link_options(-fuse-ld=gold)
endif()
