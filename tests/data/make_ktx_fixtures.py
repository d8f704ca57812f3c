#!/usr/bin/env python3
"""Writes the files in ktx/. Needs Khronos' `ktx` tool on the PATH; the npm package ktx2tools has it."""

import pathlib
import subprocess
import tempfile

COLORS = [(255, 0, 0, 255), (0, 255, 0, 192), (0, 0, 255, 128), (255, 255, 255, 64)]


def quadrants(level):
    """32 x 16 at level 0. Each quadrant has one colour, and the colours move on by one with each level."""
    width, height = 32 >> level, 16 >> level
    return bytes(channel for y in range(height) for x in range(width)
                 for channel in COLORS[(2 * (2 * y // height) + 2 * x // width + level) % 4])


def create(name, images, options):
    with tempfile.TemporaryDirectory() as folder:
        inputs = [pathlib.Path(folder, f"{index}.raw") for index in range(len(images))]
        for path, image in zip(inputs, images):
            path.write_bytes(image)
        output = pathlib.Path(__file__).parent / "ktx" / f"{name}.ktx2"
        subprocess.run(["ktx", "create", "--raw", "--levels", "2", *options.split(), *inputs, output], check=True)
        return output


def encode(name, options):
    output = create(name, [quadrants(0), quadrants(1)], RGBA)
    subprocess.run(["ktx", "encode", *options.split(), output, output], check=True)


RGBA = "--format R8G8B8A8_UNORM --width 32 --height 16"
encode("etc1s", "--codec basis-lz --qlevel 255")
encode("uastc", "--codec uastc")
encode("uastc_zstd", "--codec uastc --zstd 5")
create("rgba_zstd", [quadrants(0), quadrants(1)], RGBA + " --zstd 5")
create("rgba_zlib", [quadrants(0), quadrants(1)], RGBA + " --zlib 5")

# Two layers whose levels need padding. The bytes count up: from 0 and 100 in level 0, from 50 and 150 in level 1.
create("r8_array", [bytes(range(0, 15)), bytes(range(100, 115)), bytes(range(50, 52)), bytes(range(150, 152))],
       "--format R8_UNORM --width 5 --height 3 --layers 2")
