#!/usr/bin/env python3
"""Pixel properties of screenshots for the end-to-end tests.

  pixels.py at SHOT X Y                         colour of one pixel as RRGGBB
  pixels.py distinct SHOT X0 Y0 X1 Y1           distinct colours in the box (inclusive)
  pixels.py lit SHOT X0 Y0 X1 Y1                fraction of non-black pixels in the box
  pixels.py changed SHOT_A SHOT_B X0 Y0 X1 Y1   fraction of pixels that differ in the box
"""
import sys

from PIL import Image


def box_pixels(path, x0, y0, x1, y1):
    img = Image.open(path).convert("RGB")
    return list(img.crop((x0, y0, x1 + 1, y1 + 1)).getdata())


def main(argv):
    cmd = argv[1]
    if cmd == "at":
        r, g, b = Image.open(argv[2]).convert("RGB").getpixel((int(argv[3]), int(argv[4])))
        print(f"{r:02X}{g:02X}{b:02X}")
    elif cmd == "distinct":
        print(len(set(box_pixels(argv[2], *map(int, argv[3:7])))))
    elif cmd == "lit":
        px = box_pixels(argv[2], *map(int, argv[3:7]))
        print(f"{sum(1 for p in px if p != (0, 0, 0)) / len(px):.4f}")
    elif cmd == "changed":
        a = box_pixels(argv[2], *map(int, argv[4:8]))
        b = box_pixels(argv[3], *map(int, argv[4:8]))
        print(f"{sum(1 for p, q in zip(a, b) if p != q) / len(a):.4f}")
    else:
        sys.exit(f"unknown command {cmd}")


if __name__ == "__main__":
    main(sys.argv)
