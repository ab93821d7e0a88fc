# What the benchmark scripts share; sourced with $repo, $work and $build set.

# bench_prepare_work SCRIPT: refuses a work folder inside the repository, then makes it.
bench_prepare_work() {
    case "$(realpath -m "$work")/" in
        "$repo"/*) echo "$1: the work folder must lie outside the repository" >&2; exit 2 ;;
    esac
    mkdir -p "$work"
}

# bench_build TARGET...: a Release build in $build unless there is one, then the targets.
bench_build() {
    if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
        cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORAVEL_BUILD_TESTS=OFF
    fi
    cmake --build "$build" --target "$@" -j2 >/dev/null
}

# bench_generated_store ITEMS BYTES SEED: sets $store to the generated store of those settings
# in the work folder, generating it first when it is not there yet.
bench_generated_store() {
    store="$work/generated-$1-$2-$3.pst"
    if [ ! -f "$store" ]; then
        echo "Generating $store ($1 items, $2)..." >&2
        /usr/bin/time -f "generate: %e s, %M KB peak" \
            "$build/bench/bench_generate" "$store.part" --items "$1" --target-bytes "$2" --seed "$3" >&2
        mv "$store.part" "$store"
    fi
}
