# The fuzz targets: each is tests/fuzz/fuzz_<name>.cpp, with its seed corpus in
# tests/fuzz/corpus/<name>. The fuzz preset builds and runs them (scripts/ci.d/40-fuzz.sh
# reads the list its build writes), and every build of the tests replays their corpora.
set(BRASSVANE_FUZZ_TARGETS reads render game editor)
