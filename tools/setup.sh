# Shared by ./run and ./test: installs the Debian packages the build needs
# (only those missing) and configures and builds one configuration.
# Sourced, not run.

SMOOTHIE_PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libpugixml-dev libcurl4-openssl-dev libzip-dev zlib1g-dev libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-quicksand openssl
  python3 librsvg2-bin
  dpkg-dev desktop-file-utils appstream  # the package test: dpkg-shlibdeps, the validators
)

# Only for tools/fuzz.sh, never part of ./run or ./test: clang with libFuzzer's
# runtime, and the symbolizer that puts file and line into its stacks.
SMOOTHIE_FUZZ_PACKAGES=(clang libclang-rt-dev llvm)

ensure_packages() {
  local missing=()
  local p
  for p in "${SMOOTHIE_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build NAME CMAKE_ARGS... : configures build/NAME once, then builds what changed:
# every target, or only those named in SMOOTHIE_TARGETS.
build() {
  local name="$1"; shift
  local dir="build/$name"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "$@" >/dev/null
  fi
  local targets=()
  local t
  for t in ${SMOOTHIE_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}
