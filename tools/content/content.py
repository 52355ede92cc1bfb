"""What every content generator in this folder shares: one command line and the writers.

Every generator takes `--out DIR`, the assets folder to write into (default: the repository's
assets/), and writes only below it, at the same relative paths the game loads. Inputs (the
calibrated level times, the screens' palette) are read from the repository, never from DIR,
so a run into an empty folder gives the same bytes as a run into assets/.
"""
import argparse
import json
import os
import struct
import zlib

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(REPO, "assets")


class Output:
    """The folder a generator writes into; paths are relative to it, with forward slashes."""

    def __init__(self, root):
        self.root = os.path.abspath(root)

    def path(self, rel):
        parts = rel.split("/")
        if os.path.isabs(rel) or "\\" in rel or any(p in ("", ".", "..") for p in parts):
            raise ValueError("content path %r must stay below the output folder" % rel)
        full = os.path.join(self.root, *parts)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def json(self, rel, data):
        """Writes a JSON asset the way every committed one is laid out: indent 1, final newline."""
        with open(self.path(rel), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")

    def json_utf8(self, rel, data):
        """Like json(), with text outside ASCII written as it reads (string tables)."""
        with open(self.path(rel), "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1, ensure_ascii=False)
            f.write("\n")

    def png(self, rel, width, height, scanlines):
        """Writes an 8-bit RGBA PNG; `scanlines` holds each row as a filter byte (0) and its pixels."""
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(scanlines), 9)) + chunk(b"IEND", b"")
        with open(self.path(rel), "wb") as f:
            f.write(png)


def output(description):
    """Parses the generators' shared command line; returns the Output to write into."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=ASSETS, metavar="DIR",
                        help="assets folder to write into (default: the repository's assets/)")
    return Output(parser.parse_args().out)
