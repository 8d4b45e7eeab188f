# Fetches the Debian source of one package version into a folder, with an
# apt state of its own: a deb-src twin of each of the machine's deb entries
# in /etc/apt, and private package lists and cache, so the machine's apt
# set-up stays as it was. Sourced by the scripts that build from Debian's
# own sources.
#
#   debian_source PACKAGE VERSION WORK_DIR
#
# Unpacks the source under WORK_DIR/src (apt state in WORK_DIR/apt) and
# prints the unpacked folder on stdout; apt's progress goes to stderr.
debian_source() {
  local package=$1 version=$2 work=$3 f src
  mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src"

  # A deb-src twin of each deb entry the machine already uses.
  shopt -s nullglob
  for f in /etc/apt/sources.list.d/*.sources; do
    sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$work/apt/sources.list.d/${f##*/}"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$f" > "$work/apt/sources.list.d/$(basename "$f" .list)-src.list"
  done
  shopt -u nullglob

  local apt_opts=(
    -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "APT::Sandbox::User=$(id -un)"
    -o "Debug::NoLocking=1"
  )
  apt-get "${apt_opts[@]}" -q update >&2 || return 1
  (cd "$work/src" && apt-get "${apt_opts[@]}" -q source "$package=$version" >&2) || return 1
  src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -n1)
  if [ -z "$src" ]; then
    echo "${0##*/}: apt gave no $package source" >&2
    return 1
  fi
  echo "$src"
}
