#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets of the desktop readers (tests/fuzz/corpus):
small valid files of each kind and a few of the hostile headers they must refuse, and the
screen reader's seeds of definitions and tags that multiply. The Ogg
Vorbis seed is a generated tone encoded by oggenc with a fixed stream serial, so
every run writes the same bytes. Run it after changing it (from the repository's root):

    /usr/bin/python3 -m tools.make_fuzz_seeds [--out DIR] [--check]
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import zlib

from tools import gencheck

CORPUS = os.path.join(gencheck.ROOT, "tests", "fuzz", "corpus")


# ---- PNG ----
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png(w, h, colour, depth, rows, extra=b"", interlace=0):
    head = struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace)
    raw = b"".join(b"\0" + r for r in rows)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + extra + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def png_seeds(put):
    """Valid pictures of each colour type and depth, and a header far beyond the limits."""
    put("png", "rgba-3x2.png", png(3, 2, 6, 8, [bytes([255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0])] * 2))
    put("png", "grey-1x1.png", png(1, 1, 0, 8, [b"\x80"]))
    put("png", "palette-4x1.png", png(4, 1, 3, 2, [b"\x1b"], chunk(b"PLTE", bytes(range(12))) + chunk(b"tRNS", b"\x00\x80")))
    put("png", "grey16-2x2.png", png(2, 2, 0, 16, [b"\x12\x34\xff\xff"] * 2))
    put("png", "rgb-5x5.png", png(5, 5, 2, 8, [bytes(range(15))] * 5))
    # A header promising 32767 x 32767 pixels with no data behind it.
    put("png", "huge-header.png", b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 32767, 32767, 8, 6, 0, 0, 0))
        + chunk(b"IDAT", zlib.compress(b"\0")) + chunk(b"IEND", b""))


# ---- WAVE and AU ----
def wave(tag, channels, rate, bits, data):
    fmt = struct.pack("<HHIIHH", tag, channels, rate, (rate * channels * bits // 8) & 0xFFFFFFFF, channels * bits // 8, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def audio_seeds(put):
    """WAVE and AU files of each sample format, and rates no reader may take."""
    tone = b"".join(struct.pack("<h", int(8000 * math.sin(i / 3))) for i in range(64))
    put("audio", "pcm16-mono.wav", wave(1, 1, 8000, 16, tone))
    put("audio", "pcm8-stereo.wav", wave(1, 2, 11025, 8, bytes(range(0, 256, 4))))
    put("audio", "float-mono.wav", wave(3, 1, 22050, 32, b"".join(struct.pack("<f", math.sin(i)) for i in range(16))))
    put("audio", "huge-rate.wav", wave(1, 2, 0xFFFFFFFF, 16, tone[:16]))
    put("audio", "pcm16.au", b".snd" + struct.pack(">IIIII", 24, 32, 3, 8000, 1) + bytes(range(32)))
    put("audio", "pcm24-stereo.au", b".snd" + struct.pack(">IIIII", 28, 0xFFFFFFFF, 4, 44100, 2) + b"note" + bytes(24))


# ---- MIDI ----
def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def track(events):
    body = b"".join(varlen(d) + e for d, e in events)
    return b"MTrk" + struct.pack(">I", len(body)) + body


def midi(fmt, division, tracks):
    return b"MThd" + struct.pack(">IHHH", 6, fmt, len(tracks), division) + b"".join(tracks)


def midi_seeds(put):
    """Format 0 and 1 files, SMPTE timing, and deltas no clock can reach."""
    end = b"\xff\x2f\x00"
    tempo = b"\xff\x51\x03\x07\xa1\x20"
    put("midi", "format0.mid", midi(0, 96, [track([(0, tempo), (0, b"\x90\x3c\x40"), (96, b"\x3c\x00"), (0, b"\xc0\x05"),
                                                  (48, b"\xb0\x07\x64"), (0, b"\xf0\x03\x7e\x7f\xf7"), (0, end)])]))
    put("midi", "format1.mid", midi(1, 480, [track([(0, tempo), (0, end)]),
                                             track([(0, b"\x91\x40\x50"), (240, b"\x81\x40\x00"), (0, end)])]))
    put("midi", "smpte.mid", midi(0, 0xE728, [track([(0, b"\x90\x3c\x40"), (40, b"\x80\x3c\x00"), (0, end)])]))
    # Division 1, the slowest tempo and the largest deltas: times far beyond any int64 microseconds.
    put("midi", "endless.mid", midi(0, 1, [track([(0, b"\xff\x51\x03\xff\xff\xff")] +
                                                 [(0x0FFFFFFF, b"\x90\x3c\x40")] * 8 + [(0, end)])]))


# ---- Ogg Vorbis ----
def ogg_crc(page):
    crc = 0
    for b in page:
        crc ^= b << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc


def recrc_first_page(data):
    # The page's checksum (bytes 22..25) over the page with the checksum zeroed.
    segments = data[26]
    size = 27 + segments + sum(data[27:27 + segments])
    page = bytearray(data[:size])
    page[22:26] = b"\0\0\0\0"
    page[22:26] = struct.pack("<I", ogg_crc(page))
    return bytes(page) + data[size:]


def vorbis_seeds(put):
    """A short tone, and the same with an impossible sample rate."""
    with tempfile.TemporaryDirectory() as work:
        tone = os.path.join(work, "tone.wav")
        out = os.path.join(work, "tone.ogg")
        # 50 ms of 440 Hz at 8 kHz, 16-bit mono; oggenc picks a random stream serial unless given one.
        samples = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * 440 * i / 8000)))
                           for i in range(400))
        with open(tone, "wb") as f:
            f.write(wave(1, 1, 8000, 16, samples))
        subprocess.run(["oggenc", "-Q", "-s", "1", "-o", out, tone], check=True)
        with open(out, "rb") as f:
            data = f.read()
        put("vorbis", "tone-8k-mono.ogg", data)
        # The same with the identification header's rate (bytes 12..15 of the first packet) at 0xFFFFFFFF.
        at = data.find(b"\x01vorbis")
        bad = bytearray(data)
        bad[at + 12:at + 16] = b"\xff\xff\xff\xff"
        put("vorbis", "huge-rate.ogg", recrc_first_page(bytes(bad)))


# ---- image font and sprite sheet parameters ----
def strip(w, h, pixels):
    return bytes([w - 1, h - 1]) + bytes(pixels)


def image_seeds(put):
    """Image-font and sprite-sheet parameters, sane and hostile."""
    marker = [0xFF if x % 4 != 3 else 0x00 for x in range(12)]
    glyphs = marker + [0xF8 if (x + y) % 2 else 0x00 for y in range(7) for x in range(12)]
    put("image", "font.txt", strip(12, 8, glyphs) + b"chars=abc\nlines=1\nscale=2.0\ncols=3\nrows=1\ntw=50\nth=30\n")
    put("image", "sheet-clip.txt", strip(9, 9, [0xFF] * 81) + b"cols=3\nrows=3\ntw=100000\nth=4000\nclip=10,10,200,100\n")
    # The same nine-part tiling without a clip: 3-pixel frames over 100000 x 4000 pixels would
    # be 44 million pieces; the tile budget cuts each call at its limit.
    put("image", "sheet-3x3.txt", strip(9, 9, [0xFF] * 81) + b"cols=3\nrows=3\ntw=100000\nth=4000\n")
    put("image", "huge-scale.txt", strip(12, 8, glyphs) + b"chars=abc\nscale=1000\ncoloroverlay=0x80FF0000\nmask=mask\n")
    put("image", "negative.txt", strip(4, 4, [0xF0] * 16) + b"scale=-2\ncols=-1\nrows=100000\ntw=2147483647\nth=-5\n")
    # One 1 x 1 frame: the nine-part tiling's other eight frames and the stack's middle and
    # bottom lie outside the grid, in every row of a tall tiling.
    put("image", "outside-frames-tall.txt", strip(1, 1, [0xF7]) + b"cols=1\nrows=1\ntw=3\nth=100000\n")
    put("image", "outside-rows-wide.txt", strip(3, 1, [0xF7] * 3) + b"cols=3\nrows=1\ntw=100000\nth=100000\nx=-5\ny=-5\n")


# ---- screen files ----
def screen_seeds(put):
    """Small screen files whose definitions or tags multiply: each must stop at a limit of the
    reader with an error line (the children and values handed out by definitions in one
    reading, the attributes of one element) or refuse a definition used inside itself."""
    nested = ('<ref.t class="list">' + "<list>" * 250 + "</list>" * 250 + "</ref.t>\n"
              + "<t/>" * 3000 + "\n")
    put("screen", "nested-definitions.xml", nested.encode())
    doubling = ['<ref.d0 class="list"><list/><list/></ref.d0>']
    for i in range(40):
        doubling.append('<ref.d%d class="list"><d%d/><d%d/></ref.d%d>' % (i + 1, i, i, i + 1))
    doubling.append("<d40/>")
    put("screen", "doubling-definitions.xml", ("\n".join(doubling) + "\n").encode())
    dotted = ['<ref.d0 v0="0"/>']
    for i in range(1500):
        dotted.append('<ref.d%d.d%d v%d="1"/>' % (i + 1, i, i + 1))
    dotted.append('<list.d1500 id="last"/>')
    put("screen", "dotted-definitions.xml", ("\n".join(dotted) + "\n").encode())
    many = "<list" + "".join(' a%d="%d"' % (i, i) for i in range(600)) + "/>\n"
    put("screen", "many-attributes.xml", ('<list id="first"/>\n' + many).encode())
    itself = ('<ref.t class="list"><list/></ref.t>\n'
              + '<ref.t class="list"><t/><t/></ref.t>\n' * 3
              + '<ref.u class="list"><list><u/><ref.v.u/></list></ref.u>\n'
              + "<t/><u/>\n")
    put("screen", "self-including-template.xml", itself.encode())


def write(top):
    def put(kind, name, data):
        folder = os.path.join(top, kind)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)

    for seeds in (png_seeds, audio_seeds, midi_seeds, vorbis_seeds, image_seeds, screen_seeds):
        seeds(put)


def main(argv):
    return gencheck.run(argv, "make_fuzz_seeds", CORPUS, write)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
