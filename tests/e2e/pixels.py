#!/usr/bin/env python3
"""Pixel properties of screenshots for the end-to-end tests.

  pixels.py at SHOT X Y                         colour of one pixel as RRGGBB
  pixels.py distinct SHOT X0 Y0 X1 Y1           distinct colours in the box (inclusive)
  pixels.py lit SHOT X0 Y0 X1 Y1                fraction of non-black pixels in the box
  pixels.py changed SHOT_A SHOT_B X0 Y0 X1 Y1   fraction of pixels that differ in the box
  pixels.py strokes SHOT LEFT TOP WIDTH HEIGHT FX0 FY0 FX1 FY1
      for an 800x600 frame shown scaled at the screen box LEFT TOP WIDTH HEIGHT: every 1-pixel
      stroke in the frame box FX0..FX1, FY0..FY1 (a lit frame pixel with black on both sides,
      across or down), its weighted width on the screen (its level summed across the stroke
      over its peak); prints the count, the least and largest width and their ratio
"""
import sys

from PIL import Image


def box_pixels(path, x0, y0, x1, y1):
    img = Image.open(path).convert("RGB")
    return list(img.crop((x0, y0, x1 + 1, y1 + 1)).getdata())


def stroke_widths(path, left, top, width, height, fx0, fy0, fx1, fy1):
    px = Image.open(path).convert("RGB").load()
    sx, sy = width / 800.0, height / 600.0

    def level(x, y):
        return max(px[x, y])

    def col(fx):  # the screen column under a frame column's centre
        return left + int((fx + 0.5) * sx)

    def row(fy):
        return top + int((fy + 0.5) * sy)

    # Screen pixels whose centres lie within half a frame pixel of the stroke's neighbours:
    # a sharp scaler blends there only the stroke and its two black neighbours.
    def across(f, start, scale):
        lo, hi = start + int((f - 1) * scale), start + int((f + 2) * scale) + 1
        return [s for s in range(lo, hi) if f - 0.5 <= (s - start + 0.5) / scale < f + 1.5]

    frame = {(fx, fy): level(col(fx), row(fy))
             for fx in range(fx0 - 1, fx1 + 2) for fy in range(fy0 - 1, fy1 + 2)}
    widths = []
    for fy in range(fy0, fy1 + 1):
        for fx in range(fx0, fx1 + 1):
            if frame[fx, fy] < 100:
                continue
            if frame[fx, fy - 1] <= 8 and frame[fx, fy + 1] <= 8:
                levels = [level(col(fx), y) for y in across(fy, top, sy)]
                widths.append(sum(levels) / max(levels))
            if frame[fx - 1, fy] <= 8 and frame[fx + 1, fy] <= 8:
                levels = [level(x, row(fy)) for x in across(fx, left, sx)]
                widths.append(sum(levels) / max(levels))
    return widths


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
    elif cmd == "strokes":
        w = stroke_widths(argv[2], *map(int, argv[3:11]))
        if not w:
            print("0 0 0 0")
        else:
            print(f"{len(w)} {min(w):.3f} {max(w):.3f} {max(w) / min(w):.3f}")
    else:
        sys.exit(f"unknown command {cmd}")


if __name__ == "__main__":
    main(sys.argv)
