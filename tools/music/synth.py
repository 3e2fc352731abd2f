"""Synthesises the sampled instruments of our modules.

Pitched instruments are looped waveforms whose every cycle is CYCLE samples long, so one
instrument serves every note; drums are one-shot samples recorded at DRUM_RATE. All values are
floats in -1..1; the XM writer quantises them.
"""

import math
import random

CYCLE = 128  # samples per cycle of a pitched instrument's loop
DRUM_RATE = 16726  # samples per second of a drum at its root note


def _additive(phase_cycles, harmonics, odd_only=False, falloff=1.0):
    """Band-limited saw (or square with odd_only) at a phase given in cycles."""
    total = 0.0
    step = 2 if odd_only else 1
    for k in range(1, harmonics + 1, step):
        total += math.sin(2 * math.pi * k * phase_cycles) / (k ** falloff)
    return total


def _normalise(samples, peak=0.95):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def _cycles(n_cycles, fn):
    """n_cycles cycles of fn(phase in 0..1, cycle index), CYCLE samples each."""
    out = []
    for c in range(n_cycles):
        for i in range(CYCLE):
            out.append(fn(i / CYCLE, c, n_cycles))
    return out


def pitched(wave, bright=16, duty=0.5):
    """A pitched loop: the whole sample loops."""
    if wave == "saw":
        data = _cycles(1, lambda p, c, n: _additive(p, bright))
    elif wave == "square":
        data = _cycles(1, lambda p, c, n: _additive(p, bright, odd_only=True))
    elif wave == "tri":
        data = _cycles(1, lambda p, c, n: 1 - 4 * abs(p - 0.5))
    elif wave == "sine":
        data = _cycles(1, lambda p, c, n: math.sin(2 * math.pi * p))
    elif wave == "organ":
        data = _cycles(1, lambda p, c, n: sum(math.sin(2 * math.pi * k * p) * a
                                              for k, a in ((1, 1), (2, .5), (3, .35), (4, .2),
                                                           (6, .12), (8, .1))))
    elif wave == "pulse":
        data = _cycles(1, lambda p, c, n: _pulse(p, duty, bright))
    elif wave == "pwm":
        # The duty cycle sweeps 0.15 .. 0.5 and back over the loop.
        data = _cycles(64, lambda p, c, n: _pulse(
            p, 0.325 + 0.175 * math.cos(2 * math.pi * c / n), bright))
    elif wave in ("supersaw", "pad"):
        # Three saws whose cycle counts over the loop differ by one: a slow, seamless chorus.
        n = 128
        length = n * CYCLE
        data = []
        for i in range(length):
            t = i / length
            v = 0.0
            for cycles, amp in ((n, 1.0), (n + 1, 0.8), (n - 1, 0.8)):
                ph = (t * cycles) % 1.0
                if wave == "pad":
                    v += amp * (1 - 4 * abs(ph - 0.5)) + amp * 0.35 * (2 * ph - 1)
                else:
                    v += amp * (2 * ph - 1)
            data.append(v)
        if wave == "supersaw":
            data = _smooth_loop(data, 0.35)
    else:
        raise ValueError("unknown pitched wave %s" % wave)
    return _normalise(data), 0, len(data)


def _pulse(p, duty, bright):
    # Difference of two band-limited saws, offset by the duty.
    return (_additive(p, bright) - _additive((p + duty) % 1.0, bright)) * 0.5


def _smooth_loop(data, amount):
    """One-pole low-pass run twice around the loop so that its ends join without a click."""
    y = data[-1]
    out = list(data)
    for _ in range(2):
        for i, x in enumerate(data):
            y += amount * (x - y)
            out[i] = y
    return out


def drum(kind, seed=7):
    """A one-shot drum sample."""
    rnd = random.Random(seed)
    rate = DRUM_RATE
    out = []
    if kind == "kick":
        n = int(rate * 0.32)
        phase = 0.0
        for i in range(n):
            t = i / rate
            f = 45 + 110 * math.exp(-t * 28)
            phase += f / rate
            amp = math.exp(-t * 9)
            click = math.exp(-t * 400) * 0.6
            out.append(math.sin(2 * math.pi * phase) * amp + click * (rnd.random() * 2 - 1))
    elif kind == "snare":
        n = int(rate * 0.22)
        lp = 0.0
        phase = 0.0
        for i in range(n):
            t = i / rate
            noise = rnd.random() * 2 - 1
            lp += 0.6 * (noise - lp)
            phase += (190 - 40 * min(t * 20, 1)) / rate
            tone = math.sin(2 * math.pi * phase) * math.exp(-t * 30)
            out.append(lp * math.exp(-t * 16) * 0.9 + tone * 0.7)
    elif kind in ("hat", "openhat"):
        decay = 55 if kind == "hat" else 11
        n = int(rate * (0.06 if kind == "hat" else 0.3))
        prev = 0.0
        for i in range(n):
            t = i / rate
            noise = rnd.random() * 2 - 1
            high = noise - prev  # crude high-pass: difference of neighbours
            prev = noise
            out.append(high * math.exp(-t * decay))
    elif kind == "clap":
        n = int(rate * 0.25)
        lp = 0.0
        for i in range(n):
            t = i / rate
            noise = rnd.random() * 2 - 1
            lp += 0.5 * (noise - lp)
            burst = sum(math.exp(-(t - d) * 120) for d in (0.0, 0.011, 0.022) if t >= d)
            out.append(lp * (burst * 0.5 + math.exp(-t * 14) * 0.6))
    elif kind == "tom":
        n = int(rate * 0.35)
        phase = 0.0
        for i in range(n):
            t = i / rate
            phase += (130 + 60 * math.exp(-t * 20)) / rate
            out.append(math.sin(2 * math.pi * phase) * math.exp(-t * 8))
    elif kind == "zap":
        n = int(rate * 0.18)
        phase = 0.0
        for i in range(n):
            t = i / rate
            phase += (1500 * math.exp(-t * 25) + 80) / rate
            out.append((1 if phase % 1 < 0.5 else -1) * math.exp(-t * 12) * 0.6)
    else:
        raise ValueError("unknown drum %s" % kind)
    # A short fade at the end keeps the cut clean.
    tail = min(64, len(out))
    for i in range(tail):
        out[-1 - i] *= i / tail
    return _normalise(out), None, None


DRUMS = ("kick", "snare", "hat", "openhat", "clap", "tom", "zap")
PITCHED = ("saw", "square", "tri", "sine", "organ", "pulse", "pwm", "supersaw", "pad")
