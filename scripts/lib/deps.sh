# Installs the Debian packages the build, the tests and the benchmarks need,
# when any is missing: one apt-get update, then one apt-get install. The
# Chinese and Thai fonts are for the windows of databases in those character
# sets (and their screenshots).
scale_packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  qt6-base-dev libsqlite3-dev sqlite3 zlib1g-dev
  fonts-liberation fonts-dejavu-core poppler-utils xvfb xauth
  fonts-wqy-microhei fonts-tlwg-loma
)

ensure_deps() {
  local missing=()
  local p
  for p in "${scale_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
}
