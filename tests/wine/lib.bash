# Runs Windows programs under wine for the tests, in wine prefixes of the
# build's own: BUILD/wineprefix for the user running the tests and, when
# that is root, BUILD/wineprefix-nobody for the runs that must meet file
# permissions (root writes read-only files under wine as it does on Linux).
# Each prefix has its home directory inside it, so that the Documents folder
# that wine links to the home directory is not the user's own.
#
# Programs run there print no debug output, make no menu entries on the host
# for Start-menu shortcuts and offer no .NET or HTML engine downloads.
#
# A test run starts each prefix once (wine_start), without faketime: a
# persistent wineserver, then one plain run that sets the prefix up the first
# time and starts wine's services. Programs run under faketime later find
# them running (a wineserver started under faketime hangs). The run ends them
# with wine_stop. Runs under faketime also need FAKETIME_DONT_FAKE_MONOTONIC=1,
# so that wine's own timed waits still end.
#
# usage: source tests/wine/lib.bash BUILD_DIR

WINE_BUILD=$(cd "$1" && pwd)
WINE_PREFIX="$WINE_BUILD/wineprefix"
WINE_NOBODY_PREFIX="$WINE_BUILD/wineprefix-nobody"

# wine_environment PREFIX: the variables of a program run in PREFIX, one a line.
wine_environment() {
  printf '%s\n' "WINEPREFIX=$1" "HOME=$1/home" WINEDEBUG=-all \
    WINEDLLOVERRIDES=mscoree,mshtml=,winemenubuilder.exe=d \
    FAKETIME_DONT_FAKE_MONOTONIC=1
}

# wine_use_prefix PREFIX: exports its variables into this shell. `wine` is
# then the Debian launcher, which starts the 64-bit loader.
wine_use_prefix() {
  local assignment
  while read -r assignment; do export "${assignment?}"; done < <(wine_environment "$1")
}

# wine_prefixes: "USER PREFIX" for each prefix of a test run.
wine_prefixes() {
  printf '%s %s\n' "$(id -un)" "$WINE_PREFIX"
  if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
    printf '%s %s\n' nobody "$WINE_NOBODY_PREFIX"
  fi
}

# wine_runner USER: the words that put a command in USER's prefix as USER,
# one a line (none for the test user, who exports the variables).
wine_runner() {
  [ "$1" == "$(id -un)" ] && return 0
  printf '%s\n' runuser -u "$1" -- env
  wine_environment "$WINE_NOBODY_PREFIX"
}

# as_user USER PREFIX COMMAND...: COMMAND as USER in PREFIX, on the real clock.
as_user() {
  local user=$1 prefix=$2
  shift 2
  local -a environment
  mapfile -t environment < <(wine_environment "$prefix")
  if [ "$user" == "$(id -un)" ]; then
    env -u FAKETIME -u LD_PRELOAD "${environment[@]}" "$@"
  else
    runuser -u "$user" -- env -u FAKETIME -u LD_PRELOAD "${environment[@]}" "$@"
  fi
}

# wine_start: starts each prefix of the run that is not running yet, and
# prints those it started ("USER PREFIX" lines), for wine_stop. A new prefix
# is set up on its first run, which takes several seconds.
wine_start() {
  local user prefix status
  while read -r user prefix; do
    if [ ! -d "$prefix/home" ]; then
      mkdir -p "$prefix/home"
      [ "$user" == "$(id -un)" ] || chown -R "$user:" "$prefix"
    fi
    # The server keeps none of the caller's streams open (ctest waits for
    # a test's output to close).
    as_user "$user" "$prefix" wineserver -p </dev/null >/dev/null 2>&1
    status=$?
    # 2: a server of this prefix is running already.
    [ "$status" -eq 2 ] && continue
    if [ "$status" -ne 0 ]; then
      echo "wine: no wineserver for $prefix (status $status)" >&2
      return 1
    fi
    if ! as_user "$user" "$prefix" wine cmd /c exit </dev/null >/dev/null 2>&1; then
      echo "wine: the first run in $prefix failed" >&2
      return 1
    fi
    wine_settle "$prefix"
    printf '%s %s\n' "$user" "$prefix"
  done < <(wine_prefixes)
}

# wine_settle PREFIX: waits (up to 5 s) for the desktop process that the
# first run starts in PREFIX to give up: there is no display, and the tests
# start in a prefix that has only its services left running.
wine_settle() {
  local i pid running
  for ((i = 0; i < 100; i++)); do
    running=""
    for pid in $(pgrep -f '^C:.windows.system32.explorer.exe /desktop'); do
      grep -qzx "WINEPREFIX=$1" "/proc/$pid/environ" 2>/dev/null && running=yes
    done
    [ -z "$running" ] && return 0
    sleep 0.05
  done
}

# wine_stop: ends the servers of the prefixes on standard input ("USER PREFIX"
# lines) and every program they run.
wine_stop() {
  local user prefix
  while read -r user prefix; do
    [ -n "$prefix" ] && as_user "$user" "$prefix" wineserver -k </dev/null >/dev/null 2>&1
  done
  return 0
}
