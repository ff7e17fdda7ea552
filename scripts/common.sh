# Shared by the scripts: the checkout's folder and the time stamps of what is built.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$top/scripts/errors.sh"

# emscripten's helper scripts find their node modules only here when /usr/bin/node is not
# Debian's own build.
export NODE_PATH=/usr/share/nodejs

# Packages take their time stamps from the last commit, so that two builds of one commit are
# byte for byte the same. (Run through sudo, root reads an ordinary user's checkout: git is told
# that it is safe.)
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -c safe.directory="$top" -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git -c safe.directory="$top" -C "$top" log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
