#!/bin/sh
# Installs the Debian package with dpkg, checks that the programs run, purges it, and
# compares the machine's file listing before and after: nothing may be left behind.
# Run by hand as root on a machine (or container) that may be changed; not part of the
# test suite. The package's dependencies must be installed beforehand (apt-get install
# them, or install the package once with apt-get and remove it), so that dpkg adds and
# removes only the package itself.
#
#   sudo scripts/check-deb-install.sh build/orbitane_<version>_<arch>.deb
set -eu
deb=${1:?usage: check-deb-install.sh PACKAGE.deb}
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Every folder a package may write to, but dpkg's and apt's own books (the list of
# installed packages changes by design).
listing() {
  find /usr /etc /opt /var/lib /srv \( -path /var/lib/dpkg -o -path /var/lib/apt \) -prune -o -print \
    2>/dev/null | LC_ALL=C sort
}

listing > "$work/before"
dpkg -i "$deb"
orbitane-cli --body mars --format tsv --output "$work/positions.tsv"
[ "$(wc -l < "$work/positions.tsv")" -ge 2 ] || { echo "orbitane-cli computed nothing" >&2; exit 1; }
xdg-mime query default application/x-orbitane-document || true
dpkg --purge orbitane
listing > "$work/after"
if diff -u "$work/before" "$work/after"; then
  echo "Rien ne reste après la purge."
else
  echo "Des fichiers restent ou manquent après la purge (voir ci-dessus)." >&2
  exit 1
fi
