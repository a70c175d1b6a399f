# How this project builds fast: the compiler cache, shared between the checkouts of one machine,
# and links only where the program's own code changed.

# The compiler cache, with its settings given on each call, so that they hold for this project
# whichever way it is built (scripts/build.sh, cmake --build, an IDE) and the user's own ccache
# configuration stays as it is:
# - base_dir is the source root and the working directory is not hashed: another checkout on the
#   machine (CI's fresh clone) reuses what this one compiled. The cost is that debug information
#   from such a hit names the checkout that compiled it first.
# - sloppiness: pch_defines,time_macros is what ccache asks before it caches any source compiled
#   with a precompiled header (without it every such source is "could not use precompiled header"
#   and is compiled each time). The precompiled header itself is then cached too, so that a fresh
#   checkout gets the same one, byte for byte, and its sources hit.
find_program(CCACHE_PROGRAM ccache)
find_program(ENV_PROGRAM env)
if(CCACHE_PROGRAM AND ENV_PROGRAM)
  set(velmora_compiler_launcher
    ${ENV_PROGRAM}
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
    CCACHE_NOHASHDIR=1
    CCACHE_SLOPPINESS=pch_defines,time_macros
    ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${velmora_compiler_launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${velmora_compiler_launcher})
endif()

# A program is linked again when its own objects or the static libraries in it change, not when a
# shared library it loads does: a change to one source of App relinks libApp, not the forty test
# programs that load it.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
