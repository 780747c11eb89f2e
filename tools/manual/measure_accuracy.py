#!/usr/bin/env python3
"""Measures the theories of orbitane-cli against a modern numerical ephemeris (the Swiss
Ephemeris files built on JPL DE431, read through libswe): apparent geocentric right ascension
and declination in TT, without light deflection (which the program does not apply), at evenly
spread epochs. Prints one row per body and theory: the 95th percentile and the largest angular
separation, in arcseconds. A developer's tool for the manual's table of accuracy; the programs
never use the library.

Usage: measure_accuracy.py PATH/TO/orbitane-cli [FIRST_JD LAST_JD COUNT]
"""
import ctypes
import math
import subprocess
import sys

SWE_FLAGS = 2 | 2048 | 512  # Swiss Ephemeris files, equatorial, no gravitational deflection
BODIES = [
    ('Soleil', 'sun', 0, ''), ('Lune', 'moon', 1, 'elp82b'), ('Lune', 'moon', 1, 'mpp02'),
    ('Lune', 'moon', 1, 'mpp02-llr'), ('Mercure', 'mercury', 2, ''), ('Vénus', 'venus', 3, ''),
    ('Mars', 'mars', 4, ''), ('Jupiter', 'jupiter', 5, ''), ('Saturne', 'saturn', 6, ''),
    ('Uranus', 'uranus', 7, ''), ('Neptune', 'neptune', 8, ''), ('Pluton', 'pluto', 9, ''),
]


def ours(cli, body, theory, first, count, step):
    argv = [cli, '-q', '--body', body, '--coords', 'spherical', '--reduction', 'apparent', '--scale', 'tt',
            '--from', f'JD{first}', '--count', str(count), '--step', f'{step}s', '--format', 'csv', '--plain']
    if theory:
        argv += ['--moon-theory', theory]
    lines = subprocess.run(argv, check=True, capture_output=True, text=True, timeout=600).stdout.splitlines()[1:]
    for line in lines:
        cells = line.split(',')
        yield float(cells[1]), float(cells[2]) * 15.0, float(cells[3])


def separation(ra1, dec1, ra2, dec2):
    r = math.radians
    c = (math.sin(r(dec1)) * math.sin(r(dec2))
         + math.cos(r(dec1)) * math.cos(r(dec2)) * math.cos(r(ra1 - ra2)))
    return math.degrees(math.acos(max(-1.0, min(1.0, c)))) * 3600.0


def main():
    cli = sys.argv[1]
    first = float(sys.argv[2]) if len(sys.argv) > 2 else 2415020.5   # 1900-01-01
    last = float(sys.argv[3]) if len(sys.argv) > 3 else 2488069.5    # 2099-12-09
    count = int(sys.argv[4]) if len(sys.argv) > 4 else 200
    step = round((last - first) / (count - 1) * 86400)
    swe = ctypes.CDLL('libswe.so.2')
    swe.swe_set_ephe_path(b'/usr/share/libswe/ephe')
    swe.swe_calc.argtypes = [ctypes.c_double, ctypes.c_int, ctypes.c_int32,
                             ctypes.POINTER(ctypes.c_double), ctypes.c_char_p]
    xx = (ctypes.c_double * 6)()
    error = ctypes.create_string_buffer(256)
    for name, body, number, theory in BODIES:
        seps = []
        for jd, ra, dec in ours(cli, body, theory, first, count, step):
            if swe.swe_calc(ctypes.c_double(jd), number, SWE_FLAGS, xx, error) < 0:
                raise SystemExit(error.value.decode())
            seps.append(separation(ra, dec, xx[0], xx[1]))
        seps.sort()
        p95 = seps[min(len(seps) - 1, int(math.ceil(0.95 * len(seps))) - 1)]
        print(f'{name:8} {theory or "-":10} epochs {len(seps):4}  p95 {p95:8.3f}"  largest {seps[-1]:8.3f}"')
    swe.swe_close()


if __name__ == '__main__':
    main()
