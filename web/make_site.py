#!/usr/bin/env python3
"""Writes the web site of the game: the page, the engine (.js, .wasm), the packaged assets, the
web app manifest, icons and the service worker.

Every file the page loads, except the page itself, the worker and the manifest, carries its
content hash in its name, so a browser or proxy cache can keep it for ever and a new version is a
new name. The worker's cache is named after the version (a hash of all of them) and precaches
exactly these files.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
PAGE = os.path.join(HERE, "page")
PACKAGER = "/usr/share/emscripten/tools/file_packager.py"


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            h.update(block)
    return h.hexdigest()[:12]


def hashed_copy(src, site, stem, ext):
    name = f"{stem}.{digest(src)}.{ext}"
    shutil.copyfile(src, os.path.join(site, name))
    return name


def make_icons(source_png, site):
    """Home-screen icons from the game's onigiri picture: plain ones and a maskable one with the
    picture inside the safe circle on the game's background colour."""
    art = Image.open(source_png).convert("RGBA")
    background = (255, 214, 120, 255)
    out = {}
    for size in (180, 192, 512):
        icon = Image.new("RGBA", (size, size), background)
        inner = int(size * 0.86)
        pic = art.resize((inner, inner), Image.LANCZOS)
        icon.alpha_composite(pic, ((size - inner) // 2, (size - inner) // 2))
        name = f"icon-{size}.png"
        icon.convert("RGB").save(os.path.join(site, name), optimize=True)
        out[size] = name
    mask = Image.new("RGBA", (512, 512), background)
    inner = int(512 * 0.62)  # the maskable safe zone is the middle 80 % circle
    mask.alpha_composite(art.resize((inner, inner), Image.LANCZOS), ((512 - inner) // 2, (512 - inner) // 2))
    mask.convert("RGB").save(os.path.join(site, "icon-maskable-512.png"), optimize=True)
    out["maskable"] = "icon-maskable-512.png"
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True, help="the game's Emscripten build folder")
    ap.add_argument("--site", required=True)
    ap.add_argument("--source", required=True, help="the source tree (assets/)")
    a = ap.parse_args()

    site = a.site
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)

    files = {}  # logical name -> served name
    files["slurp.js"] = hashed_copy(os.path.join(a.game, "slurp.js"), site, "slurp", "js")
    files["slurp.wasm"] = hashed_copy(os.path.join(a.game, "slurp.wasm"), site, "slurp", "wasm")

    # The assets as one package, mounted read-only at /assets before main() runs.
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "assets.data")
        loader = os.path.join(tmp, "assets.js")
        subprocess.run([sys.executable, PACKAGER, data, "--preload", os.path.join(a.source, "assets") + "@/assets",
                        "--js-output=" + loader], check=True, cwd=tmp, stdout=subprocess.DEVNULL)
        files["assets.data"] = hashed_copy(data, site, "assets", "data")
        files["assets.js"] = hashed_copy(loader, site, "assets", "js")
    files["app.js"] = hashed_copy(os.path.join(PAGE, "app.js"), site, "app", "js")
    files["page.css"] = hashed_copy(os.path.join(PAGE, "page.css"), site, "page", "css")
    icons = make_icons(os.path.join(a.source, "assets", "Icons", "Sushi", "Onigiri.png"), site)

    sizes = {logical: os.path.getsize(os.path.join(site, served)) for logical, served in files.items()}
    version = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:12]

    def fill(template, **values):
        with open(os.path.join(PAGE, template), encoding="utf-8") as f:
            text = f.read()
        for key, value in values.items():
            text = text.replace("@" + key + "@", value)
        return text

    precache = ["./", "manifest.webmanifest"] + sorted(files.values()) + sorted(icons.values())
    config = {"version": version, "files": files, "sizes": sizes}
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(fill("index.html", CONFIG=json.dumps(config), APP=files["app.js"], CSS=files["page.css"],
                     ICON=icons[180]))
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(fill("sw.js", VERSION=version, PRECACHE=json.dumps(precache)))
    with open(os.path.join(site, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        f.write(fill("manifest.webmanifest", ICON192=icons[192], ICON512=icons[512], MASKABLE=icons["maskable"]))
    with open(os.path.join(site, "version.json"), "w", encoding="utf-8") as f:
        json.dump({"version": version, "files": precache}, f, indent=1)

    total = 0
    for name in precache:
        path = os.path.join(site, "index.html" if name == "./" else name)
        with open(path, "rb") as f:
            total += len(gzip.compress(f.read(), 9))
    print(f"web: site version {version}: {len(precache)} files, {total / 1e6:.2f} MB gzipped")


if __name__ == "__main__":
    main()
