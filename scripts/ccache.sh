# Sourced by the build scripts: ccache in front of the compilers when it is
# installed. The cache is ccache's own folder ($CCACHE_DIR, else under $HOME);
# paths are taken relative to the checkout so that clones share entries.
cmake_launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  cmake_launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
