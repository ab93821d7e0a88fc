#!/usr/bin/env bash
# The layers as the includes draw them: dependencies point one way (wizard and cli -> runs ->
# store -> pst), the Qt-free layers include no Qt header, and no step of the wizard includes
# another step: the steps stand on the shell, and only the composition root knows them all.
# Usage: layering_test.sh SOURCE_DIR (the repository's src/)
set -uo pipefail
src="$1"
failed=0

# Prints the include lines of files below `dir` that match `pattern`; fails when there are any.
refuse() {
  local why="$1" dir="$2" pattern="$3" found
  found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($pattern)" "$src/$dir")
  if [ -n "$found" ]; then
    printf '%s:\n%s\n' "$why" "$found"
    failed=1
  fi
}

qt='Q[A-Za-z]|qt|q[a-z_]*\.h>'
for layer in pst store runs cli; do
  refuse "$layer/ is plain C++ and includes no Qt header" "$layer" "$qt"
done
refuse "pst/ is the engine and includes nothing above it" pst 'store/|runs/|cli/|wizard/'
refuse "store/ includes neither runs, the command line nor the wizard" store 'runs/|cli/|wizard/'
refuse "runs/ includes neither the command line nor the wizard" runs 'cli/|wizard/'
refuse "cli/ includes nothing of the wizard" cli 'wizard/'
refuse "the shell includes no step of the wizard" wizard/shell 'wizard/((source|selection|run|results)/|composition)'
for step in source selection run results; do
  others=$(echo source selection run results | tr ' ' '\n' | grep -vx "$step" | paste -sd'|')
  refuse "the wizard step $step/ includes no other step" "wizard/$step" "wizard/(($others)/|composition)"
done
exit "$failed"
