#!/usr/bin/env bash
# Installs the Debian packages that are missing for a purpose: "play" (build and run), "web"
# (build the browser site and serve it) or "test" (everything the test suite uses). Needs
# root or sudo when something is missing.
set -euo pipefail

purpose=${1:-play}
packages=(g++ cmake ninja-build libutf8proc-dev)
if [ "$purpose" = web ] || [ "$purpose" = test ]; then
  # dpkg-dev unpacks utf8proc's source package for the wasm build. A Node.js that brings its
  # own npm is kept: Debian's npm would replace it.
  packages+=(emscripten dpkg-dev python3)
  command -v npm >/dev/null || packages+=(npm)
fi
if [ "$purpose" = test ]; then
  # dpkg-dev and python3 come with the browser build's list above.
  packages+=(clang clang-tidy-14 libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev tmux
             g++-mingw-w64-x86-64 groff-base man-db strace time hyperfine file wine64
             lintian unzip chromium chromium-driver python3-selenium)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# The Windows and browser builds fetch utf8proc's source from the archive that serves its
# binary package, which the package lists name; a machine whose lists were cleaned names none
# until they are read again.
lists_needed=false
if [ "$purpose" = web ] || [ "$purpose" = test ]; then
  policy=$(apt-cache policy libutf8proc-dev 2>/dev/null || true)
  [[ $policy == *://* ]] || lists_needed=true
fi
[ ${#missing[@]} -eq 0 ] && [ "$lists_needed" = false ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
# Through env: sudo drops DEBIAN_FRONTEND from the environment it passes on.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
