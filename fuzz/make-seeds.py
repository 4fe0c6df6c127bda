#!/usr/bin/env python3
"""Writes the fuzz targets' seed inputs from the game's real data files.

    fuzz/make-seeds.py DATA_DIR [SWF_DIR] OUT_DIR

DATA_DIR is the program directory of a normal build (build/data); SWF_DIR
the folder of third-party shape files (one sub-folder per file, each with
its licence noted in the folder's ORIGIN.tsv). Seeds go to OUT_DIR/<target>/;
fuzz/corpus/README.md says which seed came from where. The corpora kept in
fuzz/corpus are these seeds merged with what fuzzing found, minimised."""

import os
import struct
import sys


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(out, target, name, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def var_int(data, at):
    """A number of the picture library and font files: 7 bits a byte, most
    significant first, every byte but the last 128 or more."""
    value = 0
    while True:
        b = data[at]
        at += 1
        value = value * 128 + (b & 127)
        if b < 128:
            return value, at


def put_var_int(v):
    groups = [v & 127]
    v >>= 7
    while v:
        groups.append(v & 127)
        v >>= 7
    return bytes([g | 128 for g in reversed(groups[1:])] + [groups[0]])


def picture_records(stream):
    """Splits the library stream into its pictures: (type, numbers, body),
    numbers being width, height, hot x, hot y and the lengths as stored."""
    count, at = var_int(stream, 0)
    buffer_size, at = var_int(stream, at)
    records = []
    header = None
    for _ in range(count):
        numbers = []
        for _ in range(6):
            n, at = var_int(stream, at)
            numbers.append(n)
        kind = numbers[0]
        mask = 0
        if kind == ord("j"):
            mask, at = var_int(stream, at)
        length = numbers[5]
        body = stream[at:at + length + mask]
        at += length + mask
        if kind == ord("j") and header is None:
            header, body = body[:623], body[623:]
            numbers[5] -= 623
        records.append((kind, numbers, mask, body))
    assert at == len(stream), "library stream not read to its end"
    return buffer_size, header, records


def library(buffer_size, header, records):
    """A library stream of some of the pictures, the shared JPEG header in the
    first JPEG picture's data again."""
    out = put_var_int(len(records)) + put_var_int(buffer_size)
    first_jpeg = True
    for kind, numbers, mask, body in records:
        numbers = list(numbers)
        if kind == ord("j") and first_jpeg:
            numbers[5] += 623
            body = header + body
            first_jpeg = False
        out += b"".join(put_var_int(n) for n in numbers)
        if kind == ord("j"):
            out += put_var_int(mask)
        out += body
    return out


def wav(bits, samples):
    data = bytes(samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt "
    header += struct.pack("<IHHIIHH", 16, 1, 1, 8000, 8000 * bits // 8, bits // 8, bits)
    return header + b"data" + struct.pack("<I", len(data)) + data


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    data_dir, out = sys.argv[1], sys.argv[-1]
    swf_dir = sys.argv[2] if len(sys.argv) == 4 else None

    # Pictures: small libraries cut from the game's own (pictures 0-2: JPEG
    # with masks; the smallest run-coded ones; a JPEG and a run-coded one).
    stream = b"".join(read(os.path.join(data_dir, "golf%d.bin" % i)) for i in range(5))
    buffer_size, header, records = picture_records(stream)
    jpegs = [r for r in records if r[0] == ord("j")]
    coded = sorted((r for r in records if r[0] == ord("r")), key=lambda r: len(r[3]))
    smallest_jpegs = sorted(jpegs, key=lambda r: len(r[3]))
    write(out, "pictures", "golf-jpeg-2", library(buffer_size, header, smallest_jpegs[:2]))
    write(out, "pictures", "golf-coded-3", library(buffer_size, header, coded[:3]))
    write(out, "pictures", "golf-mixed", library(buffer_size, header, [smallest_jpegs[2], coded[3]]))

    # Menus: the first byte says how the library lies (odd: the input is its
    # first part, the game's own parts follow; even: the whole library in
    # one part). The game's first part whole and cut where a cut once left
    # the player without a menu, and the whole library.
    first = read(os.path.join(data_dir, "golf0.bin"))
    write(out, "menus", "golf0", b"\x01" + first)
    for cut in (23808, 24320, 24576):
        write(out, "menus", "golf0-cut-%d" % cut, b"\x01" + first[:cut])
    write(out, "menus", "golf-whole", b"\x00" + stream)

    # Fonts, the wind arrow and the hole files as the build makes them.
    for name in ("f10.bin", "f13.bin", "f16.bin"):
        write(out, "fonts", name, read(os.path.join(data_dir, name)))
    write(out, "arrow", "arrow", read(os.path.join(data_dir, "arrow")))
    for name in ("c0_holes_1-3", "c1_holes_13-15", "c2_holes_10-12"):
        write(out, "holes", name, read(os.path.join(data_dir, name)))

    # Third-party shape files, uncompressed copies only (the reader reads no
    # other kind): for the hole pipeline and the arrow.
    if swf_dir:
        for folder in sorted(os.listdir(swf_dir)):
            path = os.path.join(swf_dir, folder)
            if not os.path.isdir(path):
                continue
            for name in sorted(os.listdir(path)):
                if not name.endswith(".swf"):
                    continue
                content = read(os.path.join(path, name))
                if content[:3] != b"FWS" or len(content) > 8000:
                    continue
                write(out, "holes", folder + ".swf", content)
                if len(content) <= 800:
                    write(out, "arrow", folder + ".swf", content)

    # Sounds: the short ones whole, the head of a long one with its header's
    # length left as it was (a header that claims more than the file holds),
    # and an 8-bit sound.
    for name in ("hit.wav", "bad.wav"):
        write(out, "sounds", name, read(os.path.join(data_dir, name)))
    write(out, "sounds", "music-head.wav", read(os.path.join(data_dir, "music.wav"))[:2048])
    write(out, "sounds", "eight-bit.wav", wav(8, [(i * 37) & 255 for i in range(600)]))

    # Input scripts: every command once, and the documented example.
    write(out, "script", "every-command", b"""# every command
0 key left
10 down 0x86
20 up f12
30 char x
40 char 200
50 text Hello, world
60 pen-down 10 20
70 pen-move 30 40
80 pen-up 30 40
90 tap 120 200
100 activate 0
110 activate 1
120 resize
130 shot frame
900 close
""")
    write(out, "script", "example", b"""# select the second item, then look
100 key down
150 key enter
400 tap 120 200
500 shot menu
900 close
""")

    # Setup launcher: flags byte, registry value, own path, command line.
    write(out, "setup", "install", b"\x00C:\\Program Files\\Manager\\CEAPPMGR.EXE\x00\x01"
          b"C:\\Media\\Setup\\FernhillSetup.exe\x01/Install")
    write(out, "setup", "no-key", b"\x01\x01\x01/Install")
    write(out, "setup", "unterminated", b"\x00" + b"M" * 259 + b"\x01FernhillSetup.exe\x01/Install")
    write(out, "setup", "failed-start", b"\x04C:\\CEAPPMGR.EXE\x01C:/a b/FernhillSetup.exe\x01/install")

    # Save files: a round in progress with settings and top scores, a fresh
    # block, the short and the long file, and a round past the tables.
    def block(words, size=40):
        b = bytearray(40)
        for offset, value in words:
            b[offset:offset + 2] = struct.pack("<H", value)
        return bytes(b[:size]) + b"\xee" * (size - 40)
    round_ = [(0, 5), (2, 24), (4, 3), (6, 0xA7A6), (8, 0xA9A8), (10, 1),
              (12, 71), (16, 80), (18, 2), (20, 95), (22, 1)]
    write(out, "save", "round-in-progress", block(round_))
    write(out, "save", "fresh", block([]))
    write(out, "save", "empty", b"")
    write(out, "save", "short-39", block(round_, 39))
    write(out, "save", "long-41", block(round_, 41))
    write(out, "save", "last-hole", block([(0, 17), (2, 70), (4, 2), (10, 2)]))
    write(out, "save", "past-the-tables", block([(0, 18), (2, 0xFFFF), (4, 0xFFFF), (10, 3)]))


if __name__ == "__main__":
    main()
