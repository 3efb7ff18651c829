#!/bin/sh
# Runs a test program with LC_ALL set to a locale; exits 77 (skipped) when
# the locale is not installed, since the C library would then quietly fall
# back to "C" and the run would prove nothing.
locale="$1"
shift
wanted=$(printf '%s' "$locale" | tr 'A-Z' 'a-z' | sed 's/utf-8/utf8/')
if ! locale -a 2>/dev/null | tr 'A-Z' 'a-z' | grep -qx "$wanted"; then
  echo "skipped: the locale $locale is not installed (scripts/install-deps.sh makes it)"
  exit 77
fi
LC_ALL="$locale" exec "$@"
