#!/usr/bin/env python3
"""Draws the pictures of the tool and help windows and writes them as BMP
files into resources/pictures/, where they are committed so that the build
needs no Python.

Regenerate after changing a picture (from the repository root):
    python3 tools/pictures/make_pictures.py [--preview DIR]
--preview also writes every picture enlarged as PNG into DIR, the ones with
transparency shown over the colour they are meant to sit on.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.join(HERE, '..', 'imaging'))
import banner
import cancel_button
import led
import logo
import slider_parts
import thermometer
import wireframe
from image_files import write_bmp24, write_bmp32, write_bmp8, write_png
from raster import median_cut, over, render, render_rgba

PICTURES = os.path.join(HERE, '..', '..', 'resources', 'pictures')
TEAL = (0, 128, 128)
HELP_PANEL = (248, 240, 192)
# The help illustration's transparent colour: no pixel of the drawing is
# pure magenta, and edge pixels are blended with the help panel's colour.
KEY = (255, 0, 255)


def alpha_picture(name, scene, width, height):
    """32-bit with alpha: drawn with AlphaBlend on whatever lies below."""
    pixels = render_rgba(scene, width, height)
    write_bmp32(os.path.join(PICTURES, name + '.bmp'), pixels)
    return over(pixels, TEAL)


def opaque_picture(name, pixels):
    write_bmp24(os.path.join(PICTURES, name + '.bmp'), pixels)
    return pixels


def keyed_picture(name, pixels, background):
    """8-bit with a transparent colour: untouched pixels become KEY, the
    others are flattened onto the colour the picture is shown on and reduced
    to 255 colours, so that KEY keeps a palette entry of its own."""
    flat = over(pixels, background)
    drawn = [f for row, frow in zip(pixels, flat) for p, f in zip(row, frow) if p[3]]
    palette, indices = median_cut([drawn], 255)
    palette.append(KEY)
    drawn_indices = iter(indices[0])
    keyed = [[next(drawn_indices) if p[3] else len(palette) - 1 for p in row] for row in pixels]
    write_bmp8(os.path.join(PICTURES, name + '.bmp'), palette, keyed)
    return [[background if i == len(palette) - 1 else palette[i] for i in row] for row in keyed]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--preview', metavar='DIR', help='also write enlarged PNG copies here')
    args = parser.parse_args()

    previews = {
        'thermometer': (opaque_picture('thermometer', render(thermometer.scene, thermometer.WIDTH,
                                                             thermometer.HEIGHT)), 4),
        'cancel_button': (alpha_picture('cancel_button', cancel_button.scene,
                                        cancel_button.WIDTH, cancel_button.HEIGHT), 8),
        'slider_thumb': (alpha_picture('slider_thumb', slider_parts.thumb,
                                       slider_parts.THUMB_WIDTH, slider_parts.THUMB_HEIGHT), 16),
        'slider_tick': (alpha_picture('slider_tick', slider_parts.tick,
                                      slider_parts.TICK_WIDTH, slider_parts.TICK_HEIGHT), 16),
        'led_lit': (alpha_picture('led_lit', led.scene(True), led.WIDTH, led.HEIGHT), 16),
        'led_unlit': (alpha_picture('led_unlit', led.scene(False), led.WIDTH, led.HEIGHT), 16),
        'help_banner': (opaque_picture('help_banner', banner.pixels()), 4),
        'help_logo': (opaque_picture('help_logo', render(logo.scene, logo.WIDTH, logo.HEIGHT, 4)), 4),
        'help_wireframe': (keyed_picture('help_wireframe', wireframe.pixels(), HELP_PANEL), 2),
    }
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        for name, (pixels, scale) in previews.items():
            write_png(os.path.join(args.preview, name + '.png'), pixels, scale)


if __name__ == '__main__':
    main()
