# Configures and builds the clang build with ASan and UBSan that both the sanitizer test suite
# and the libFuzzer programs use: sanitize_build <folder> [cmake --build arguments ...].
# -O1 with line tables is what the sanitizers need for readable reports and builds in about
# two thirds of the time -O2 -g takes.
sanitize_build() {
    local build=$1
    shift
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only -DNDEBUG" \
        -DVELDAR_SANITIZE=ON -DVELDAR_FUZZ=ON "${launcher[@]}" >/dev/null
    cmake --build "$build" -j2 "$@"
}
