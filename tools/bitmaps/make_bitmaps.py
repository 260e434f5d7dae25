#!/usr/bin/env python3
"""Draws the extension's two 34 x 34 tool bitmaps and writes them as BMP files
into resources/, where they are committed so that the build needs no Python.

Regenerate after changing a picture (from the repository root):
    python3 tools/bitmaps/make_bitmaps.py [--preview DIR]
--preview also writes both pictures enlarged eight times as PNG into DIR.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'imaging'))
import melt_icon
import tsx_cube
from image_files import write_bmp24, write_bmp8, write_png
from raster import median_cut, render

SIZE = 34
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--preview', metavar='DIR', help='also write enlarged PNG copies here')
    args = parser.parse_args()

    cube = render(tsx_cube.scene, SIZE, SIZE)
    palette, indices = median_cut(cube)
    write_bmp8(os.path.join(RESOURCES, 'tsx_cube.bmp'), palette, indices)
    cube = [[palette[i] for i in row] for row in indices]  # as stored

    icon = render(melt_icon.scene, SIZE, SIZE)
    write_bmp24(os.path.join(RESOURCES, 'vornsh_icon.bmp'), icon)

    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        write_png(os.path.join(args.preview, 'tsx_cube.png'), cube, 8)
        write_png(os.path.join(args.preview, 'vornsh_icon.png'), icon, 8)


if __name__ == '__main__':
    main()
