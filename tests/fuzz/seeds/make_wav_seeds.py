#!/usr/bin/env python3
"""Writes the WAV reader fuzzer's seeds (tests/fuzz/corpus/wav_reader) from
files that sox makes here: each a few frames long, in every encoding the
reader takes, in the layouts that recorders and editors write, and a few
that it refuses. The files are committed; run this only after changing it:
    python3 tests/fuzz/seeds/make_wav_seeds.py
"""
import os
import struct
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "corpus", "wav_reader")


def sox(*options, rate=8000, channels=2, frames=8, kind="wav"):
    """A short two-tone signal as sox writes it to a pipe (kind wav: the
    extensible header where sox chooses it; wavpcm: the plain one)."""
    seconds = frames / rate
    command = ["sox", "-V1", "-n", "-r", str(rate), "-c", str(channels), *options, "-t", kind, "-",
               "synth", str(seconds), "sine", "440", "sine", "1000"]
    return subprocess.run(command, check=True, capture_output=True).stdout


def sized(data):
    """sox cannot seek back into a pipe: the RIFF and data sizes it leaves
    are its streaming marks. This fills in the true sizes."""
    chunks = split(data)
    return join(chunks)


def split(data):
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE"
    chunks, at = [], 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if tag == b"data":
            body = data[at + 8:]
        else:
            body = data[at + 8:at + 8 + size]
        chunks.append([tag, body])
        at += 8 + size + (size & 1)
    return chunks


def join(chunks, data_size=None, riff_size=None):
    body = b""
    for tag, payload in chunks:
        size = len(payload)
        if tag == b"data" and data_size is not None:
            size = data_size
        body += tag + struct.pack("<I", size) + payload + (b"\0" if len(payload) & 1 else b"")
    return b"RIFF" + struct.pack("<I", riff_size if riff_size is not None else 4 + len(body)) + b"WAVE" + body


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    # Every encoding the reader takes, plain and extensible.
    write("pcm16.wav", sized(sox("-b", "16", kind="wavpcm")))
    write("pcm24.wav", sized(sox("-b", "24", kind="wavpcm")))
    write("pcm32.wav", sized(sox("-b", "32", kind="wavpcm")))
    write("float32.wav", sized(sox("-e", "floating-point", "-b", "32", kind="wavpcm")))
    write("float64.wav", sized(sox("-e", "floating-point", "-b", "64", kind="wavpcm")))
    write("pcm24_extensible.wav", sized(sox("-b", "24")))
    write("float32_extensible.wav", sized(sox("-e", "floating-point", "-b", "32")))
    # Chunks in another order: a LIST chunk of odd size (padded) before fmt,
    # and the fact chunk after it.
    chunks = split(sized(sox("-e", "floating-point", "-b", "32")))
    info = [b"LIST", b"INFOISFT" + struct.pack("<I", 4) + b"sox\0" + b"!"]
    fmt = [c for c in chunks if c[0] == b"fmt "]
    fact = [c for c in chunks if c[0] == b"fact"]
    data = [c for c in chunks if c[0] == b"data"]
    write("odd_chunk_order.wav", join([info] + fmt + [[b"junk", b"\0" * 3]] + fact + data))
    # Streaming writers: sox's own mark, as it writes to a pipe, and the
    # 0xFFFFFFFF that others leave; one cut in the middle of a frame.
    write("streaming_sox.wav", sox("-b", "16", kind="wavpcm"))
    streamed = join(split(sized(sox("-b", "24", kind="wavpcm"))), data_size=0xFFFFFFFF, riff_size=0xFFFFFFFF)
    write("streaming_ffffffff.wav", streamed)
    write("streaming_cut.wav", streamed[:-2])
    # What the reader refuses: mono, 8-bit, three channels, no data chunk.
    write("mono.wav", sized(sox("-b", "16", channels=1, kind="wavpcm")))
    write("pcm8.wav", sized(sox("-b", "8", kind="wavpcm")))
    write("three_channels.wav", sized(sox("-b", "16", channels=3)))
    write("no_data.wav", join([c for c in split(sized(sox("-b", "16", kind="wavpcm"))) if c[0] != b"data"]))


main()
