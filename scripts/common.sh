# Shared by run.sh and test.sh.
jobs=$(nproc 2>/dev/null || echo 2)
# ccache hits across checkouts of the tree.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
