#!/bin/sh
# Writes the small test images of this folder with gdk-pixbuf's own encoders (PNG, JPEG, BMP,
# WebP through webp-pixbuf-loader) and a hand-made GIF: a 4 x 2 picture whose top row is red,
# green, blue, white and whose bottom row is black, and one 1 x 1 red GIF.
# usage: make_images.sh (needs libgdk-pixbuf-2.0-dev and webp-pixbuf-loader)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/make.c" <<'C'
#include <gdk-pixbuf/gdk-pixbuf.h>
int main(int argc, char** argv) {
  static const guchar pixels[2 * 12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255,
                                        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  GdkPixbuf* small = gdk_pixbuf_new_from_data(pixels, GDK_COLORSPACE_RGB, FALSE, 8, 4, 2, 12, NULL, NULL);
  GdkPixbuf* large = gdk_pixbuf_scale_simple(small, 64, 32, GDK_INTERP_NEAREST);
  GError* error = NULL;
  char path[4096];
  g_snprintf(path, sizeof path, "%s/photo.png", argv[1]);
  if (!gdk_pixbuf_save(small, path, "png", &error, NULL)) return 1;
  g_snprintf(path, sizeof path, "%s/photo.bmp", argv[1]);
  if (!gdk_pixbuf_save(small, path, "bmp", &error, NULL)) return 1;
  g_snprintf(path, sizeof path, "%s/photo.jpg", argv[1]);
  if (!gdk_pixbuf_save(large, path, "jpeg", &error, "quality", "100", NULL)) return 1;
  g_snprintf(path, sizeof path, "%s/photo.webp", argv[1]);
  if (!gdk_pixbuf_save(large, path, "webp", &error, "quality", "100", NULL)) return 1;
  return argc > 2;
}
C
cc -o "$work/make" "$work/make.c" $(pkg-config --cflags --libs gdk-pixbuf-2.0)
"$work/make" "$here"
printf 'GIF89a\001\000\001\000\200\000\000\377\000\000\000\000\000!\371\004\000\000\000\000\000,\000\000\000\000\001\000\001\000\000\002\002D\001\000;' > "$here/red.gif"
