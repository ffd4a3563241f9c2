#!/usr/bin/env python3
"""Writes the call tones (16-bit mono WAV) and the resource file that holds them.

ringback.wav: what the parent hears while the child's device rings, a two-tone
burst of 2 s then 4 s of silence. incoming.wav: the ringtone of an incoming
call, two short rising bursts then silence. Both loop seamlessly.
"""
import math
import os
import struct
import sys
import wave

RATE = 16000


def tone(freqs, seconds, volume=0.3):
    n = int(RATE * seconds)
    fade = int(RATE * 0.01)
    out = []
    for i in range(n):
        v = sum(math.sin(2 * math.pi * f * i / RATE) for f in freqs) / len(freqs)
        edge = min(1.0, i / fade, (n - 1 - i) / fade) if fade else 1.0
        out.append(int(32767 * volume * edge * v))
    return out


def silence(seconds):
    return [0] * int(RATE * seconds)


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack("<%dh" % len(samples), *samples))


def main(out):
    os.makedirs(os.path.join(out, "sounds"), exist_ok=True)
    write(os.path.join(out, "sounds", "ringback.wav"), tone([440, 480], 2.0) + silence(4.0))
    write(os.path.join(out, "sounds", "incoming.wav"),
          tone([660, 880], 0.4) + silence(0.2) + tone([770, 990], 0.4) + silence(1.6))
    with open(os.path.join(out, "call_sounds.qrc"), "w") as f:
        f.write('<RCC>\n  <qresource prefix="/">\n'
                '    <file>sounds/ringback.wav</file>\n    <file>sounds/incoming.wav</file>\n'
                '  </qresource>\n</RCC>\n')


if __name__ == "__main__":
    main(sys.argv[1])
