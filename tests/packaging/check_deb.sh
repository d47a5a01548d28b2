#!/usr/bin/env bash
# Checks the Debian package of a build tree, gallery_<version>_amd64.deb: check_deb.sh build
#   - what it holds, and its control fields;
#   - the menu entry (desktop-file-validate) and the package (lintian);
#   - a real dpkg install and purge, inside a private mount namespace over a copy-on-write
#     overlay of the root folder, which vanishes with the namespace: the machine stays as it
#     was. In it, "gallery" started from another folder runs the program from its own folder,
#     where it opens the page, and answers a request.
# Needs root (the overlay, chroot) and starts the program on port 6789: run it in a private
# network namespace, as scripts/test.sh does.
set -euo pipefail
# Stopped from outside (a time limit), it still cleans up after itself.
trap 'exit 1' TERM INT

build="$(realpath "$1")"
version="$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")"
deb="$build/gallery_${version}_amd64.deb"
[ -f "$deb" ] || { echo "build the package first: $deb" >&2; exit 1; }
here="$(dirname "$(realpath "$0")")"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

if [ "${GALLERY_IN_THROWAWAY_ROOT:-}" != 1 ]; then
  work="$(mktemp -d "${TMPDIR:-/tmp}/gallery-deb.XXXXXX")"
  trap 'rm -rf "$work"' EXIT

  echo "the package holds the program, its page, the launcher, the menu entry and its icon"
  files="$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort)"
  expected="./usr/bin/gallery
./usr/lib/gallery/gallery
./usr/lib/gallery/index.html
./usr/share/applications/gallery.desktop
./usr/share/doc/gallery/changelog.gz
./usr/share/doc/gallery/copyright
./usr/share/icons/hicolor/scalable/apps/gallery.svg
./usr/share/man/man1/gallery.1.gz"
  [ "$files" = "$expected" ] || fail "the package holds:
$files"
  depends="$(dpkg-deb -f "$deb" Depends)"
  for needed in libc6 libstdc++6 xdg-utils; do
    tr ',' '\n' <<<"$depends" | awk '{print $1}' | grep -qxF "$needed" ||
      fail "Depends lacks $needed: $depends"
  done
  [ "$(dpkg-deb -f "$deb" Package)" = gallery ] || fail "the package is not named gallery"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
    fail "the package says version $(dpkg-deb -f "$deb" Version), not $version"

  dpkg-deb -x "$deb" "$work/contents"
  echo "the page is the one the build assembled from page/"
  cmp -s "$work/contents/usr/lib/gallery/index.html" "$build/index.html" ||
    fail "usr/lib/gallery/index.html differs from $build/index.html"

  echo "desktop-file-validate accepts the menu entry"
  entry="$work/contents/usr/share/applications/gallery.desktop"
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the menu entry"
  for line in Exec=gallery Icon=gallery Terminal=true Type=Application; do
    grep -qx "$line" "$entry" || fail "the menu entry lacks $line"
  done

  echo "lintian finds no error and no warning"
  # Lintian unpacks and reads the package, which needs no privileges: it runs as nobody.
  cp "$deb" "$work/lint.deb"
  chmod 755 "$work"
  chmod 644 "$work/lint.deb"
  report="$(cd / && setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/nonexistent \
    lintian --fail-on error,warning --tag-display-limit 0 "$work/lint.deb" 2>&1)" ||
    fail "lintian: $report"
  [ -z "$report" ] || echo "$report"

  echo "installed and purged with dpkg in a throwaway root"
  # The work folder is removed out here, where nothing is mounted in it: within the namespace
  # it holds the throwaway root.
  mkdir "$work/layers"
  unshare -m --propagation private env GALLERY_IN_THROWAWAY_ROOT=1 GALLERY_WORK="$work" \
    bash "$0" "$build"
  exit
fi

# From here on in the private mount namespace: what is mounted here is gone with it. The
# throwaway root is an overlay of the root folder whose changes go to memory; its /dev and /tmp
# are its own too, with nothing of the machine's behind them.
work="$GALLERY_WORK"
server=""
trap '[ -z "$server" ] || kill "$server" 2>/dev/null || true' EXIT
layers="$work/layers"
mount -t tmpfs tmpfs "$layers"
mkdir "$layers/upper" "$layers/work" "$layers/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$layers/upper,workdir=$layers/work" "$layers/root"
root="$layers/root"
mount -t tmpfs -o mode=755 tmpfs "$root/dev"
mknod -m 666 "$root/dev/null" c 1 3
mknod -m 666 "$root/dev/zero" c 1 5
mknod -m 666 "$root/dev/urandom" c 1 9
mount -t proc proc "$root/proc"
mount -t tmpfs tmpfs "$root/tmp"
in_root() { chroot "$root" "$@"; }

[ ! -e "$root/usr/lib/gallery" ] || fail "gallery is installed on this machine already"
cp "$deb" "$root/tmp/gallery.deb"
in_root dpkg -i /tmp/gallery.deb >"$work/dpkg.log" 2>&1 || fail "dpkg -i: $(cat "$work/dpkg.log")"

# A recording xdg-open, and a home folder with a picture on its Desktop; USERPROFILE unset.
mkdir -p "$root/tmp/bin" "$root/tmp/home/Desktop" "$root/tmp/elsewhere"
touch "$root/tmp/home/Desktop/installed.png"
cat >"$root/tmp/bin/xdg-open" <<'EOF'
#!/bin/sh
printf '%s|%s\n' "$*" "$PWD" >>/tmp/launches
EOF
chmod +x "$root/tmp/bin/xdg-open"
# Run in a subshell or in the background: the program takes the subshell's place, so its
# process id is the one to stop.
started() {
  exec chroot "$root" env -i HOME=/tmp/home PATH=/tmp/bin:/usr/bin:/bin \
    sh -c 'cd /tmp/elsewhere && exec gallery'
}

echo "gallery, started from another folder, opens its page from its own folder and answers"
started >"$work/out" 2>"$work/err" &
server=$!
reply="$(/usr/bin/python3 "$here/ask_gallery.py" gallery: 30)" ||
  fail "no reply from gallery: $(cat "$work/err")"
grep -q '"name": *"installed.png"' <<<"$reply" || fail "the reply does not list the Desktop: $reply"
[ "$(cat "$root/tmp/launches")" = "index.html|/usr/lib/gallery" ] ||
  fail "the page was opened as $(cat "$root/tmp/launches")"
[ "$(cat "$work/out")" = gallery: ] || fail "the request echo is missing: $(cat "$work/out")"

echo "gallery passes on the program's messages and exit status"
status=0
(started) >/dev/null 2>"$work/second" || status=$?
[ "$status" -ne 0 ] || fail "a second gallery on a taken port ended with status 0"
[ -s "$work/second" ] || fail "a second gallery on a taken port said nothing"
kill "$server"
wait "$server" || true
server=""

echo "purging the package leaves nothing of it"
in_root dpkg --purge gallery >"$work/dpkg.log" 2>&1 || fail "dpkg --purge: $(cat "$work/dpkg.log")"
while read -r path; do
  path="${path#.}"
  [ -n "$path" ] && [ "$path" != / ] || continue
  # A folder that was there before stays; one the package brought goes.
  [ ! -d "$path" ] || continue
  [ ! -e "$root$path" ] || fail "$path stays after purging"
done < <(dpkg-deb -c "$deb" | awk '{print $6}')
[ -z "$(in_root dpkg-query -W -f='${Status}' gallery 2>/dev/null || true)" ] ||
  fail "dpkg still knows gallery: $(in_root dpkg-query -W -f='${Status}' gallery)"
echo "the Debian package works"
