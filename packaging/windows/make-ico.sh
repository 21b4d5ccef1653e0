#!/usr/bin/env bash
# Writes a Windows icon file that holds the given PNG pictures as they are (Windows reads PNG
# entries in .ico files):  make-ico.sh <out.ico> <size>:<picture.png>...
# The layout: a 6-byte header, one 16-byte entry per picture (size, 32 bits per pixel, length,
# offset), then the pictures.
set -euo pipefail
out=$1
shift

# Little-endian bytes of a number, as printf escapes.
le16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }

count=$#
offset=$((6 + 16 * count))
{
  printf "$(le16 0)$(le16 1)$(le16 "$count")"
  for entry in "$@"; do
    size=${entry%%:*}
    file=${entry#*:}
    length=$(stat -c %s "$file")
    side=$((size >= 256 ? 0 : size))  # 0 stands for 256
    printf "$(printf '\\x%02x\\x%02x' "$side" "$side")\\x00\\x00$(le16 1)$(le16 32)$(le32 "$length")$(le32 "$offset")"
    offset=$((offset + length))
  done
  for entry in "$@"; do
    cat "${entry#*:}"
  done
} >"$out"
