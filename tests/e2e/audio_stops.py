#!/usr/bin/env python3
"""Where the sound stops in a capture of SDL's disk driver, and how it got there.

  audio_stops.py CAPTURE [LIMIT_PERCENT]

CAPTURE is 16-bit signed stereo at 44,100 Hz, as the disk driver writes it. A stop is a stretch of
at least 10 ms of digital silence after sound; its step is the mean absolute sample over the last
2 ms before it, as a percentage of full scale: a stop that cuts the sound off where it stands
shows the level of the music there, one that fades it out shows almost nothing. Prints one line
per stop and the largest step; with LIMIT_PERCENT, exits 1 when a step exceeds it.
"""
import array
import sys

RATE = 44100
SILENCE = RATE // 100  # 10 ms
LOOK = RATE // 500  # 2 ms


def stops(samples):
    """(second, step %) for each stretch of >= 10 ms of silence that follows sound."""
    frames = len(samples) // 2
    level = [abs(samples[2 * f]) + abs(samples[2 * f + 1]) for f in range(frames)]
    found = []
    f = 0
    while f < frames:
        if level[f] != 0:
            f += 1
            continue
        start = f
        while f < frames and level[f] == 0:
            f += 1
        if f - start >= SILENCE and start >= LOOK and any(level[start - LOOK:start]):
            before = level[start - LOOK:start]
            step = sum(before) / (2 * LOOK) / 32768 * 100
            found.append((start / RATE, step))
    return found


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    samples = array.array("h")
    with open(sys.argv[1], "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    found = stops(samples)
    for second, step in found:
        print(f"stop at {second:8.3f} s: step {step:.3f}% of full scale")
    largest = max((step for _, step in found), default=0.0)
    print(f"{len(found)} stops, largest step {largest:.3f}%")
    if len(sys.argv) == 3 and largest > float(sys.argv[2]):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
