#!/usr/bin/env python3
"""Draws the page's favicon (web/favicon.svg) as the Windows icon: 16, 32 and 48 pixels in
one .ico, 32-bit colour with alpha. Usage: make-icon.py [OUTPUT], by default
cmake/windows/brassvane.ico, which is committed so that the build needs no drawing tool.

Only what the favicon uses is understood: a rounded rectangle, one path of lines and cubic
curves with a fill and a stroke, and one letter, drawn from strokes since no font engine is
at hand. Each pixel is the mean of a grid of samples; the same inputs give the same bytes.
"""

import math
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZES = (16, 32, 48)
SAMPLES = 6  # per pixel, each way
CURVE_STEPS = 16
SVG = "{http://www.w3.org/2000/svg}"


def colour(text):
    """#rgb or #rrggbb as (red, green, blue)."""
    digits = text[1:] if len(text) == 7 else "".join(c * 2 for c in text[1:])
    return tuple(int(digits[i:i + 2], 16) for i in (0, 2, 4))


def rounded_rect(element):
    w, h = float(element.get("width")), float(element.get("height"))
    x, y = float(element.get("x", 0)), float(element.get("y", 0))
    r = float(element.get("rx", 0))

    def inside(px, py):
        if not (x <= px <= x + w and y <= py <= y + h):
            return False
        dx = max(x + r - px, px - (x + w - r), 0)
        dy = max(y + r - py, py - (y + h - r), 0)
        return dx * dx + dy * dy <= r * r

    return inside


def path_points(d):
    """The outline of a path of M, L, H, V, C and Z commands (either case), as points."""
    tokens = re.findall(r"[MLHVCZmlhvcz]|-?(?:\d+\.?\d*|\.\d+)", d)
    points, x, y, command, i = [], 0.0, 0.0, None, 0
    while i < len(tokens):
        if tokens[i].isalpha():
            command = tokens[i]
            i += 1
            if command in "Zz":
                continue
        rel = command.islower()
        count = {"m": 2, "l": 2, "h": 1, "v": 1, "c": 6}[command.lower()]
        args = [float(t) for t in tokens[i:i + count]]
        i += count
        if command in "Hh":
            x = x * rel + args[0]
        elif command in "Vv":
            y = y * rel + args[0]
        elif command in "Cc":
            ox, oy = (x, y) if rel else (0.0, 0.0)
            x1, y1, x2, y2, x3, y3 = args
            control = [(x, y), (ox + x1, oy + y1), (ox + x2, oy + y2), (ox + x3, oy + y3)]
            for step in range(1, CURVE_STEPS):
                t = step / CURVE_STEPS
                weights = ((1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3)
                points.append((sum(w * p[0] for w, p in zip(weights, control)),
                               sum(w * p[1] for w, p in zip(weights, control))))
            x, y = control[3]
        else:
            x, y = (x + args[0], y + args[1]) if rel else (args[0], args[1])
        points.append((x, y))
        if command in "Mm":
            command = "l" if rel else "L"  # further pairs after a move are lines
    return points


def filled(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def inside(px, py):
        winding = 0
        for (x0, y0), (x1, y1) in edges:
            if (y0 <= py) != (y1 <= py):
                # Counted when the edge passes to the right of the point, by its direction.
                side = (x1 - x0) * (py - y0) - (px - x0) * (y1 - y0)
                if (side > 0) == (y1 > y0):
                    winding += 1 if y1 > y0 else -1
        return winding != 0

    return inside


def stroked(points, width):
    edges = list(zip(points, points[1:] + points[:1]))
    limit = (width / 2) ** 2

    def inside(px, py):
        for (x0, y0), (x1, y1) in edges:
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
            ex, ey = px - x0 - t * dx, py - y0 - t * dy
            if ex * ex + ey * ey <= limit:
                return True
        return False

    return inside


def letter_b(element):
    """A bold capital B, centred on x with its foot on y, in the proportions of a monospace
    face: a stem and two bowls of one stroke's weight."""
    if element.text.strip() != "B":
        sys.exit(f"make-icon.py draws the letter B only, not {element.text!r}")
    em = float(element.get("font-size"))
    foot, centre = float(element.get("y")), float(element.get("x"))
    height, width, weight = 0.73 * em, 0.5 * em, 0.16 * em
    left, top = centre - width / 2, foot - height
    middle = top + 0.47 * height

    def bowl(px, py, y0, y1, right):
        radius = (y1 - y0) / 2
        cx, cy = right - radius, (y0 + y1) / 2
        if px <= cx:
            return left <= px and (y0 <= py <= y0 + weight or y1 - weight <= py <= y1)
        distance = math.sqrt((px - cx) ** 2 + (py - cy) ** 2)
        return radius - weight <= distance <= radius

    def inside(px, py):
        if left <= px <= left + weight and top <= py <= foot:
            return True
        return (bowl(px, py, top, middle + weight / 2, left + 0.92 * width)
                or bowl(px, py, middle - weight / 2, foot, left + width))

    return inside


def layers(svg_path):
    """(inside, colour) for each painted shape, bottom first, and the view box's size."""
    root = ElementTree.parse(svg_path).getroot()
    _, _, view_w, view_h = (float(v) for v in root.get("viewBox").split())
    painted = []
    for element in root:
        tag = element.tag.removeprefix(SVG)
        if tag == "rect":
            painted.append((rounded_rect(element), colour(element.get("fill"))))
        elif tag == "path":
            points = path_points(element.get("d"))
            painted.append((filled(points), colour(element.get("fill"))))
            if element.get("stroke"):
                painted.append((stroked(points, float(element.get("stroke-width", 1))),
                                colour(element.get("stroke"))))
        elif tag == "text":
            painted.append((letter_b(element), colour(element.get("fill"))))
        else:
            sys.exit(f"make-icon.py cannot draw a {tag}")
    return painted, view_w, view_h


def render(painted, view_w, view_h, size):
    """Rows of (blue, green, red, alpha), the top row first."""
    rows = []
    for row in range(size):
        pixels = []
        for column in range(size):
            covered, total = 0, [0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = (column + (sx + 0.5) / SAMPLES) * view_w / size
                    py = (row + (sy + 0.5) / SAMPLES) * view_h / size
                    top = next((c for inside, c in reversed(painted) if inside(px, py)), None)
                    if top is not None:
                        covered += 1
                        total = [t + c for t, c in zip(total, top)]
            if covered == 0:
                pixels.append((0, 0, 0, 0))
            else:
                r, g, b = (round(t / covered) for t in total)
                pixels.append((b, g, r, round(255 * covered / SAMPLES ** 2)))
        rows.append(pixels)
    return rows


def icon_image(rows):
    """One image of an .ico: a bitmap header (its height counts the mask too), the pixels
    from the bottom row up, and the 1-bit mask, each of its rows padded to 4 bytes."""
    size = len(rows)
    mask_row = (size + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0,
                         size * size * 4 + mask_row * size, 0, 0, 0, 0)
    pixels = b"".join(bytes(channel for pixel in row for channel in pixel)
                      for row in reversed(rows))
    mask = b""
    for row in reversed(rows):
        bits = 0
        for pixel in row:
            bits = bits << 1 | (pixel[3] == 0)
        bits <<= mask_row * 8 - size
        mask += bits.to_bytes(mask_row, "big")
    return header + pixels + mask


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "cmake/windows/brassvane.ico")
    painted, view_w, view_h = layers(os.path.join(ROOT, "web/favicon.svg"))
    images = [icon_image(render(painted, view_w, view_h, size)) for size in SIZES]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        data += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    with open(output, "wb") as f:
        f.write(data + b"".join(images))


if __name__ == "__main__":
    main()
