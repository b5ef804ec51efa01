#!/usr/bin/python3
"""The yardstick for calidra-cli batch: what a user would write instead, a
plain script with numpy and Pillow that reads the sections of each file, looks
the grey image up in the file's palette, shrinks the photo to the grey image's
size, blends the two at the file's fusion rate and writes the PNG.

    bench/yardstick.py [--jobs N] OUTDIR FILE...

Runs N worker processes (multiprocessing), one file at a time each, and prints
the files per second. Needs Debian's python3-numpy and python3-pil.
"""

import argparse
import io
import multiprocessing
import os
import struct
import sys
import time

import numpy as np
from PIL import Image

# The five palettes as (index, value) anchors per channel, linear in between.
ANCHORS = [
    [  # SPECTRA
        [(0, 0), (102, 0), (153, 255), (255, 255)],
        [(0, 0), (51, 0), (102, 128), (153, 255), (204, 0), (255, 255)],
        [(0, 0), (51, 255), (102, 0), (204, 0), (255, 255)],
    ],
    [  # IRON
        [(0, 0), (63, 0), (127, 255), (255, 255)],
        [(0, 0), (127, 0), (191, 255), (255, 255)],
        [(0, 0), (63, 255), (127, 0), (191, 0), (255, 255)],
    ],
    [  # COOL
        [(0, 1), (64, 1), (65, 2), (96, 64), (97, 65), (160, 191), (161, 192), (192, 254),
         (255, 254)],
        [(0, 3), (1, 3), (31, 63), (32, 64), (64, 128), (96, 64), (97, 63), (128, 1), (129, 2),
         (160, 64), (161, 65), (224, 191), (225, 192), (254, 250), (255, 250)],
        [(0, 2), (1, 2), (32, 64), (33, 65), (96, 191), (97, 192), (128, 254), (143, 194),
         (144, 191), (175, 67), (176, 64), (191, 4), (192, 1), (193, 4), (208, 64), (209, 67),
         (240, 191), (241, 194), (254, 246), (255, 246)],
    ],
    [[(0, 0), (255, 255)]] * 3,  # WHITEHOT
    [[(0, 255), (255, 0)]] * 3,  # BLACKHOT
]


def channel(anchors):
    values = [0] * 256
    for (s, p), (e, q) in zip(anchors, anchors[1:]):
        for i in range(s, e + 1):
            values[i] = p + int((i - s) * (q - p) / (e - s))  # truncated toward zero
    return values


PALETTES = np.array([np.array([channel(c) for c in p], dtype=np.uint8).T for p in ANCHORS])


def render(path, outdir):
    with open(path, "rb") as f:
        data = f.read()
    pos = data.find(b"\xff\xd9") + 2
    photo = None
    if data[pos:pos + 3] == b"\xff\xd8\xff":
        end = data.find(b"\xff\xd9", pos + 3) + 2
        photo = data[pos:end]
        pos = end
    width, height = struct.unpack_from("<HH", data, pos)
    pos += 4 + 2 * width * height  # the matrix is not needed for the picture
    grey_width, grey_height = struct.unpack_from("<HH", data, pos)
    pos += 4
    grey = np.frombuffer(data, np.uint8, grey_width * grey_height, pos)
    grey = grey.reshape(grey_height, grey_width)
    pos += grey_width * grey_height
    (length,) = struct.unpack_from("<i", data, pos)
    body = data[pos + 4:pos + length]
    palette, = struct.unpack_from("<i", body, 88)
    fuse_rate = 100 - struct.unpack_from("<i", body, 96)[0]

    thermal = PALETTES[palette if 0 <= palette < 5 else 3][grey]
    camera = Image.open(io.BytesIO(photo)).convert("RGB").resize((grey_width, grey_height))
    k = np.float32(fuse_rate / 100.0)
    blended = thermal.astype(np.float32) * k + np.asarray(camera, np.float32) * (np.float32(1) - k)
    picture = Image.fromarray(np.minimum(blended, 255).astype(np.uint8))
    name = os.path.splitext(os.path.basename(path))[0] + ".png"
    picture.save(os.path.join(outdir, name))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("outdir")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    start = time.monotonic()
    with multiprocessing.Pool(args.jobs) as pool:
        pool.starmap(render, [(f, args.outdir) for f in args.files], chunksize=1)
    elapsed = time.monotonic() - start
    print(f"{len(args.files)} files in {elapsed:.1f} s with {args.jobs} processes: "
          f"{len(args.files) / elapsed:.2f} files/s")


if __name__ == "__main__":
    sys.exit(main())
