#!/usr/bin/env python3
"""Builds the promotion server's tree from a promotion record and its pictures.

Usage:
  python3 tools/promo/build_tree.py OUT --base URL [--record FILE] [--version N]
                                    [--engine-version 1.0.0]

OUT receives what the game asks the server for, below the base address URL
(the address the tree will be served at, ending in "/"):

  content/CrossPromotionVesmer/New/AssetbundlesPath.xml   <path>URL/promo/</path>
  promo/<Platform>/<account>/<category>/<engine version>/Version.xml
  promo/<Platform>/<account>/<category>/<engine version>/crosspromotionsettings

one platform folder for each of the record's two stores (Android with its
account and category, iOS with its own). The package is a zip holding the
record as "CrosspromotionData" and every picture it names as a PNG next to
it: SVG pictures of the game's content are rasterised with rsvg-convert
(Debian's librsvg2-bin) at their own size, PNGs are copied; the record in the
package names the PNG entries. The record defaults to the game's packaged
copy (content/Crosspromotion/CrosspromotionData.json).

Standard library only, apart from rsvg-convert for SVG pictures.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
FOLDER = "content/CrossPromotionVesmer/New/"
PICTURES = ("appIcon", "appInterstitialPortrait", "appInterstitialLandscape")


def png_of(path, work):
    """The bytes of a picture as PNG, and the entry name it gets."""
    name = os.path.splitext(os.path.basename(path))[0] + ".png"
    if path.lower().endswith(".png"):
        with open(path, "rb") as f:
            return name, f.read()
    out = os.path.join(work, name)
    subprocess.run(["rsvg-convert", "-o", out, path], check=True)
    with open(out, "rb") as f:
        return name, f.read()


def package(record, work):
    """The zip bytes: the record with PNG entry names, and the pictures."""
    rec = json.loads(json.dumps(record))
    entries = {}
    for store in ("promotionGP", "promotionIOS"):
        for app in rec[store]:
            for key in PICTURES:
                src = app[key]
                full = src if os.path.isabs(src) else os.path.join(CONTENT, src)
                name, data = png_of(full, work)
                entries[name] = data
                app[key] = name
    path = os.path.join(work, "package.zip")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("CrosspromotionData", json.dumps(rec, indent=1))
        for name in sorted(entries):
            z.writestr(name, entries[name])
    with open(path, "rb") as f:
        return f.read()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("--base", required=True, help="the address the tree is served at, ending in /")
    ap.add_argument("--record", default=os.path.join(CONTENT, "Crosspromotion", "CrosspromotionData.json"))
    ap.add_argument("--version", type=int, default=1)
    ap.add_argument("--engine-version", default="1.0.0")
    args = ap.parse_args()
    if not args.base.endswith("/"):
        ap.error("--base must end in /")
    with open(args.record, encoding="utf-8") as f:
        record = json.load(f)
    with tempfile.TemporaryDirectory() as work:
        zipped = package(record, work)
    folder = os.path.join(args.out, FOLDER)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "AssetbundlesPath.xml"), "w", encoding="utf-8") as f:
        f.write("<Paths><path>%spromo/</path></Paths>\n" % args.base)
    stores = [("Android", record["AccountGP"], record["AppCategoryGP"]),
              ("iOS", record["AccountIOS"], record["AppCategoryIOS"])]
    for platform, account, category in stores:
        d = os.path.join(args.out, "promo", platform, account, category, args.engine_version)
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, "Version.xml"), "w", encoding="utf-8") as f:
            f.write('<Promotion PromotionVersion="%d"/>\n' % args.version)
        with open(os.path.join(d, "crosspromotionsettings"), "wb") as f:
            f.write(zipped)
        print(os.path.relpath(d, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
