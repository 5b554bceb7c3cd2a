#!/usr/bin/env python3
"""Writes a preset library for the library benchmarks: preset files in
collections (sub-folders, some nested) with varied names, amp models,
cabinets and blocks on, a tenth with their own cabinet impulse, a few
damaged, and tags and notes in each folder's "Velorix Tags.json".

    python3 Benchmarks/make-library.py OUT_DIR [--count 10000] [--cli velorix-cli]

The parameter slots come from `velorix-cli catalogue --json`. The same
arguments always give the same library.
"""
import argparse
import json
import os
import random
import struct
import subprocess

WORDS = ("Clean Crunch Lead Rhythm Blues Metal Jazz Funk Ambient Shimmer Twang Fuzz Drive Heavy Warm Bright "
         "Dark Vintage Modern Glass Edge Thick Thin Solo Chorus Plexi Tweed Stack Combo Spring Hall Room").split()
TAGS = ("gig studio clean heavy blues worship jazz ambient lead rhythm live practice favourite loud quiet "
        "doom surf country").split()
COLLECTIONS = ["", "Gigs", "Gigs/2026", "Gigs/2027", "Studio", "Downloads", "Downloads/Forum", "Friends",
               "Friends/Sam", "Friends/Alex", "Old", "Old/Firmware 5", "Experiments", "Covers", "Covers/80s",
               "Covers/90s", "Worship", "Practice", "Ambient", "Metal"]
PRESET_VERSION_SLOT = 238


def bsd_checksum(data):
    total = 0
    for byte in data:
        total = ((total >> 1) | ((total & 1) << 15)) & 0xFFFF
        total = (total + byte) & 0xFFFF
    return total


def words_of(data):
    return struct.unpack("<%dI" % (len(data) // 4), data)


def segment_text(number, data):
    lines = ["", "", "Data Segment %d: %d bytes excluding CRC" % (number, len(data)), "",
             "# Data Segment %d Start - Do Not Delete" % number]
    lines += ["0x%08x" % word for word in words_of(data)]
    lines += ["# Data Segment %d End - Do Not Delete" % number, "", "CRC = 0x%04x" % bsd_checksum(data), ""]
    return "\n".join(lines) + "\n"


def name_block(name, chars, total):
    data = b"".join(struct.pack("<I", b) for b in name.encode("ascii")[:chars])
    return data + b"\0" * (total - len(data))


def parameter_block(params):
    data = b"".join(struct.pack("<If", slot, value) for slot, value in sorted(params.items()))
    free = struct.pack("<II", 0xFFFFFFFF, 0) * (512 - len(params))
    return data + free


def preset_text(index, name, params, cabinet_name):
    segments = [parameter_block(params), name_block(name, 16, 68)]
    if cabinet_name is not None:
        samples = b"".join(struct.pack("<f", 0.5 ** (k % 1024 / 64.0)) for k in range(2048))
        segments += [samples, name_block(cabinet_name, 15, 64)]
    text = "# File Type: Preset data, Index = %d\n\n" % index
    return text + "".join(segment_text(i, data) for i, data in enumerate(segments))


def catalogue(cli):
    rows = json.loads(subprocess.run([cli, "catalogue", "--json"], check=True, capture_output=True).stdout)
    return [row for row in rows if row["scope"] == 1 and row["slot"] >= 0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=10000)
    parser.add_argument("--cli", default=os.path.join(os.path.dirname(__file__), "..", "build", "Tools", "Cli",
                                                      "velorix-cli"))
    args = parser.parse_args()
    rows = catalogue(args.cli)
    enables = [row for row in rows if row["name"] in ("Enable", "Gate", "Volume") and row["kind"] == 0]
    by_name = {row["name"]: row for row in rows if row["block"] in (1, 2)}
    random.seed(34)
    tags = {}
    for n in range(args.count):
        collection = random.choice(COLLECTIONS)
        folder = os.path.join(args.out, collection)
        os.makedirs(folder, exist_ok=True)
        name = " ".join(random.sample(WORDS, 2))[:16]
        params = {row["slot"]: float(row["default"]) for row in rows}
        params[PRESET_VERSION_SLOT] = 393216.0
        params[by_name["Model"]["slot"]] = float(random.randrange(40))
        params[by_name["Cabinet"]["slot"]] = float(random.choice((-4, -3, -2, -1)))
        for row in enables:
            params[row["slot"]] = float(random.random() < 0.35)
        own_cabinet = ("Cab " + random.choice(WORDS))[:15] if random.random() < 0.1 else None
        text = preset_text(n % 128, name, params, own_cabinet)
        if random.random() < 0.005:
            text = text[: len(text) // 2]
        file_name = "%05d %s.pre" % (n, name)
        with open(os.path.join(folder, file_name), "w", newline="\n") as out:
            out.write(text)
        if random.random() < 0.4:
            item = {"tags": random.sample(TAGS, random.randint(1, 3))}
            if random.random() < 0.25:
                item["note"] = "Use with the %s pedal, %s" % (random.choice(WORDS).lower(), random.choice(TAGS))
            tags.setdefault(collection, {})[file_name] = item
    for collection, items in tags.items():
        with open(os.path.join(args.out, collection, "Velorix Tags.json"), "w") as out:
            json.dump({"velorixTags": 1, "presets": items}, out, indent=1)


if __name__ == "__main__":
    main()
