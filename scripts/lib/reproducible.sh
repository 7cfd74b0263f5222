# Sourced by the CI steps that ship something: the commit checked out here built again in two
# fresh clones in different folders must give the same bytes.
#
#   build_twice_and_compare WORK BUILD DESCRIBE FILE...
#
# WORK: a folder for the clones. BUILD: a command run in each clone's root that builds what
# is compared. DESCRIBE: a command given the two copies of a file that differs, to show how
# (`true` for nothing more). FILE: the files compared, as paths inside a clone; a pattern
# there must match one file. Outside a git clone there is nothing to clone, and the check is
# skipped. A difference, or a failed clone or build, ends the step.
build_twice_and_compare() {
  local work=$1 build=$2 describe=$3
  shift 3
  local commit
  if ! commit=$(git rev-parse --verify -q HEAD); then
    echo "not a git clone: nothing to clone, check skipped"
    return 0
  fi
  [ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "note: the clones build commit ${commit:0:12}; uncommitted changes are not in them"
  local clones=("$work/a/brassvane" "$work/b/somewhere/else/brassvane-copy")
  local clone
  for clone in "${clones[@]}"; do
    git clone -q --no-checkout "$PWD" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    (cd "$clone" && "$build")
  done
  local file copies names=()
  for file in "$@"; do
    copies=()
    for clone in "${clones[@]}"; do
      # shellcheck disable=SC2206 # the pattern is expanded inside the clone
      local found=("$clone"/$file)
      [ ${#found[@]} -eq 1 ] && [ -f "${found[0]}" ] ||
        { echo "$clone/$file: not one file" >&2; exit 1; }
      copies+=("${found[0]}")
    done
    names+=("${copies[0]##*/}")
    sha256sum "${copies[@]}"
    if ! cmp "${copies[@]}"; then
      echo "two builds of commit ${commit:0:12} gave different ${file##*/}" >&2
      "$describe" "${copies[@]}" >&2
      exit 1
    fi
  done
  echo "both clones gave the same ${names[*]}, byte for byte"
}
