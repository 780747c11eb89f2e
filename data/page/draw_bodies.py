#!/usr/bin/env python3
"""Draws the eleven body pictures of the results page (128 x 128 RGBA PNG).

Each body is a shaded disc lit from the upper left, with its own colours and a few
features (bands, caps, craters, rings); the background is transparent. Only the Python
standard library is used: the PNG is written by hand with zlib.

Usage: draw_bodies.py OUTPUT_FOLDER
"""

import math
import os
import random
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 3  # supersampling per axis, for smooth edges

LIGHT = (-0.45, -0.5, 0.74)  # towards the viewer and the upper left
_norm = math.sqrt(sum(c * c for c in LIGHT))
LIGHT = tuple(c / _norm for c in LIGHT)


def write_png(path, pixels):
    """pixels: list of rows, each a list of (r, g, b, a) in 0..255."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


class Body:
    """A disc of radius `radius` (in pixels) at the centre, with a surface colour function."""

    def __init__(self, radius, surface, glow=None, rings=None, emissive=False):
        self.radius = radius
        self.surface = surface  # (u, v, nx, ny, nz) -> rgb in 0..1
        self.glow = glow  # rgb of a halo around the disc
        self.rings = rings  # (inner, outer, colour, tilt)
        self.emissive = emissive

    def sample(self, x, y):
        """Colour and coverage (0 or 1) of one sample point, centre-relative pixels."""
        colour, alpha = (0.0, 0.0, 0.0), 0.0
        r = self.radius
        if self.glow is not None:
            d = math.hypot(x, y)
            if d > r:
                t = max(0.0, 1.0 - (d - r) / (0.28 * r))
                if t > 0:
                    colour, alpha = self.glow, t * t * 0.8
        ring_front = None
        if self.rings is not None:
            inner, outer, ring_colour, tilt = self.rings
            ry = y / tilt
            d = math.hypot(x, ry)
            if inner * r <= d <= outer * r:
                band = 0.75 + 0.25 * math.sin(d / r * 40.0)
                shade = tuple(c * band for c in ring_colour)
                if y > 0 or math.hypot(x, y) > r:  # front half, or outside the disc
                    ring_front = shade
                else:
                    colour, alpha = shade, 1.0
        d2 = x * x + y * y
        if d2 <= r * r:
            nx, ny = x / r, y / r
            nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
            base = self.surface(nx, ny, nx, ny, nz)
            if self.emissive:
                limb = 0.55 + 0.45 * nz ** 0.5
                colour = tuple(min(1.0, c * limb) for c in base)
            else:
                lambert = max(0.0, nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2])
                light = 0.08 + 0.92 * lambert
                colour = tuple(min(1.0, c * light) for c in base)
            alpha = 1.0
        if ring_front is not None:
            colour, alpha = ring_front, 1.0
        return colour, alpha

    def render(self):
        pixels = []
        half = SIZE / 2.0
        for py in range(SIZE):
            row = []
            for px in range(SIZE):
                acc = [0.0, 0.0, 0.0]
                cover = 0.0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = px + (sx + 0.5) / SAMPLES - half
                        y = py + (sy + 0.5) / SAMPLES - half
                        c, a = self.sample(x, y)
                        for i in range(3):
                            acc[i] += c[i] * a
                        cover += a
                n = SAMPLES * SAMPLES
                if cover > 0:
                    rgb = tuple(int(round(255 * min(1.0, acc[i] / cover))) for i in range(3))
                else:
                    rgb = (0, 0, 0)
                row.append(rgb + (int(round(255 * cover / n)),))
            pixels.append(row)
        return pixels


def bands(colours, frequency, wobble=0.0, seed=0):
    rnd = random.Random(seed)
    phases = [rnd.uniform(0, 6.28) for _ in range(4)]

    def surface(u, v, nx, ny, nz):
        lat = v + wobble * math.sin(u * 6.0 + phases[0]) * 0.05
        t = 0.5 + 0.5 * math.sin(lat * frequency + phases[1])
        t2 = 0.5 + 0.5 * math.sin(lat * frequency * 2.3 + phases[2])
        c = mix(colours[0], colours[1], t)
        return mix(c, colours[2], t2 * 0.35)

    return surface


def speckled(base, dark, seed, craters=0, size=0.12):
    rnd = random.Random(seed)
    spots = [(rnd.uniform(-0.8, 0.8), rnd.uniform(-0.8, 0.8), rnd.uniform(0.3, 1.0) * size) for _ in range(craters)]

    def surface(u, v, nx, ny, nz):
        c = base
        noise = 0.5 + 0.25 * math.sin(u * 13.1 + v * 7.7) + 0.25 * math.sin(u * 5.3 - v * 11.9)
        c = mix(c, dark, noise * 0.35)
        for sx, sy, sr in spots:
            d = math.hypot(u - sx, v - sy)
            if d < sr:
                c = mix(c, dark, 0.55 * (1.0 - d / sr))
        return c

    return surface


def earth(u, v, nx, ny, nz):
    ocean = (0.12, 0.32, 0.72)
    land = (0.25, 0.55, 0.22)
    desert = (0.72, 0.62, 0.38)
    cloud = (0.95, 0.96, 0.98)
    if abs(v) > 0.82:
        return (0.93, 0.95, 0.98)  # polar caps
    continents = math.sin(u * 3.1 + 1.3) * math.cos(v * 2.6 - 0.4) + 0.35 * math.sin(u * 7.0 - v * 5.0)
    c = ocean
    if continents > 0.45:
        c = desert if abs(v) < 0.3 and continents > 0.85 else land
    # Cloud streaks along the parallels, bent a little.
    clouds = math.sin(v * 14.0 + 1.6 * math.sin(u * 3.0 + v * 2.0))
    if clouds > 0.75:
        c = mix(c, cloud, 0.75 * (clouds - 0.75) / 0.25)
    return c


def mars(u, v, nx, ny, nz):
    c = speckled((0.78, 0.36, 0.18), (0.45, 0.18, 0.08), seed=4, craters=6, size=0.2)(u, v, nx, ny, nz)
    if v < -0.8:
        c = mix(c, (0.96, 0.95, 0.93), min(1.0, (-0.8 - v) * 8))
    return c


def sun(u, v, nx, ny, nz):
    granules = 0.5 + 0.25 * math.sin(u * 37.0) * math.sin(v * 41.0) + 0.25 * math.sin((u + v) * 23.0)
    return mix((1.0, 0.93, 0.55), (1.0, 0.76, 0.25), 0.35 + granules * 0.2)


BODIES = {
    "sun": Body(46, sun, glow=(1.0, 0.8, 0.3), emissive=True),
    "mercury": Body(40, speckled((0.62, 0.58, 0.54), (0.35, 0.32, 0.3), seed=1, craters=14)),
    "venus": Body(56, bands([(0.93, 0.85, 0.62), (0.85, 0.74, 0.5), (0.98, 0.94, 0.8)], 5.0, wobble=1.0, seed=2)),
    "earth": Body(56, earth),
    "moon": Body(54, speckled((0.78, 0.77, 0.75), (0.42, 0.41, 0.4), seed=3, craters=18, size=0.22)),
    "mars": Body(48, mars),
    "jupiter": Body(58, bands([(0.86, 0.74, 0.6), (0.66, 0.45, 0.3), (0.96, 0.9, 0.8)], 14.0, wobble=2.0, seed=5)),
    "saturn": Body(34, bands([(0.92, 0.83, 0.6), (0.8, 0.68, 0.45), (0.97, 0.92, 0.75)], 10.0, seed=6),
                   rings=(1.3, 1.85, (0.86, 0.78, 0.6), 0.32)),
    "uranus": Body(52, bands([(0.62, 0.86, 0.88), (0.56, 0.8, 0.84), (0.7, 0.9, 0.92)], 4.0, seed=7)),
    "neptune": Body(52, bands([(0.22, 0.38, 0.86), (0.16, 0.3, 0.72), (0.4, 0.55, 0.95)], 7.0, wobble=1.5, seed=8)),
    "pluto": Body(36, speckled((0.8, 0.7, 0.58), (0.5, 0.38, 0.3), seed=9, craters=5, size=0.35)),
}


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: draw_bodies.py OUTPUT_FOLDER\n")
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, body in BODIES.items():
        write_png(os.path.join(folder, "img-%s-128.png" % name), body.render())
    return 0


if __name__ == "__main__":
    sys.exit(main())
