#!/usr/bin/env python3
"""Saves a picture of an X display with the OpenGL views of Wine programs in place.

Wine renders an OpenGL child window into an X window of its own outside the visible tree, so a
capture of the root window shows the view black. This captures the root window and each such
OpenGL window, finds for each the black area of its size on the root picture, and pastes it there.

    screenshot.py OUTPUT.png        (uses $DISPLAY)
"""
import os
import re
import subprocess
import sys
import tempfile


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    # P6 <width> <height> <maxval> then one whitespace byte and the pixels.
    match = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(match.group(1)), int(match.group(2))
    return width, height, bytearray(data[match.end():match.end() + width * height * 3])


def write_ppm(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(pixels)


def hidden_gl_windows():
    """X windows that are the only child of a 1x1 window placed at -1,-1."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout.splitlines()
    found = []
    for i, line in enumerate(tree):
        if re.search(r"\)\s+1x1\+-1\+-1", line) and i + 2 < len(tree) and "1 child" in tree[i + 1]:
            child = re.match(r"\s*(0x[0-9a-f]+).*\s(\d+)x(\d+)\+", tree[i + 2])
            if child and int(child.group(2)) > 1 and int(child.group(3)) > 1:
                found.append(child.group(1))
    return found


def black_area(width, height, pixels, w, h):
    """Top-left corner of the first fully black w x h area, or None."""
    # Column counts of consecutive black pixels ending at the current row.
    run = [0] * width
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        streak = 0
        for x in range(width):
            if row[3 * x] == 0 and row[3 * x + 1] == 0 and row[3 * x + 2] == 0:
                run[x] += 1
            else:
                run[x] = 0
            streak = streak + 1 if run[x] >= h else 0
            if streak >= w:
                return x - w + 1, y - h + 1
    return None


def is_black(width, pixels, x, y):
    i = (y * width + x) * 3
    return pixels[i] == 0 and pixels[i + 1] == 0 and pixels[i + 2] == 0


def centred(width, height, pixels, corner, w, h):
    x0, y0 = corner
    extra_x = 0
    while x0 + w + extra_x < width and all(is_black(width, pixels, x0 + w + extra_x, y) for y in range(y0, y0 + h)):
        extra_x += 1
    extra_y = 0
    while y0 + h + extra_y < height and all(is_black(width, pixels, x, y0 + h + extra_y) for x in range(x0, x0 + w)):
        extra_y += 1
    return x0 + extra_x // 2, y0 + extra_y // 2


def main():
    output = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        root_path = os.path.join(folder, "root.ppm")
        subprocess.run(["import", "-window", "root", "-depth", "8", root_path], check=True)
        width, height, pixels = read_ppm(root_path)
        for window in hidden_gl_windows():
            view_path = os.path.join(folder, window + ".ppm")
            subprocess.run(["import", "-window", window, "-depth", "8", view_path], check=True)
            w, h, view = read_ppm(view_path)
            corner = black_area(width, height, pixels, w, h)
            if corner is None:
                continue
            # The area may be framed by black border lines: centre the view in it.
            x0, y0 = centred(width, height, pixels, corner, w, h)
            for y in range(h):
                start = ((y0 + y) * width + x0) * 3
                pixels[start:start + w * 3] = view[y * w * 3:(y + 1) * w * 3]
        write_ppm(root_path, width, height, pixels)
        subprocess.run(["convert", root_path, output], check=True)


if __name__ == "__main__":
    main()
