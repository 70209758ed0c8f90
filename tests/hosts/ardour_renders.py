"""The WAV files the Ardour render scripts export (see ardour_session.sh):
read, measured, and checked against the cases every format renders."""
import math
import struct
import sys


def read_float_wav(path, rate):
    """The interleaved samples of a stereo 32-bit float WAV file at rate, as
    the file's bytes."""
    data = open(path, "rb").read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not a WAV file"
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif tag == b"data":
            samples = body[:len(body) // 4 * 4]
        pos += 8 + size + (size & 1)
    code, channels, file_rate, _, _, bits = fmt
    assert code in (3, 0xFFFE) and bits == 32, "not 32-bit float"
    assert channels == 2 and file_rate == rate, (channels, file_rate)
    return samples


def floats(raw):
    return struct.unpack("<%df" % (len(raw) // 4), raw)


def measure(name, raw, rate, seconds, note=""):
    """RMS of each channel and the peak over the second half of a render
    (past the smoothing of cutoff and resonance), printed with note."""
    values = floats(raw)
    left, right = values[0::2], values[1::2]
    assert len(left) >= rate * seconds - 1, "%s: %d frames" % (name, len(left))
    for channel in (left, right):
        assert all(math.isfinite(x) for x in channel), name + ": non-finite output"
    half = len(left) // 2
    rms = [math.sqrt(sum(x * x for x in c[half:]) / (len(c) - half)) for c in (left, right)]
    peak = max(abs(x) for c in (left, right) for x in c[half:])
    print(("%-9s rms %.5f %.5f  peak %.5f" % (name, rms[0], rms[1], peak)) +
          ("  " + note if note else ""))
    return rms, peak


# A -6 dBFS sine's RMS: the generator's tone.
SINE = 10 ** (-6 / 20) / math.sqrt(2)


class Checks:
    """Failed checks, collected and reported at the end."""

    def __init__(self):
        self.failures = []

    def __call__(self, condition, text):
        if not condition:
            self.failures.append(text)

    def stored_cases(self, measure_case):
        """The cases of ardourStoredCases, measured by measure_case(name)
        (-> rms, peak); answers the bypassed render's RMS."""
        bypassed, _ = measure_case("bypassed")
        lowpass, _ = measure_case("lowpass")
        dry, _ = measure_case("dry")
        _, clipped_peak = measure_case("clipped")
        for c in range(2):
            self(abs(bypassed[c] - SINE) < 0.02 * SINE, "Bypass 1 passes the sine unchanged")
            self(abs(dry[c] - bypassed[c]) < 0.01 * SINE, "Mix 0 gives the dry signal")
            self(lowpass[c] < 0.01 * bypassed[c], "LP 30dB at cutoff 0 removes the 1 kHz tone")
        # Hard clip at drive 1 limits to 2·e^-5 (fast) times e^2/2: about 0.05.
        self(clipped_peak < 0.06, "Hard clip at drive 1 limits the peak")
        return bypassed

    def finish(self, success):
        """Prints the failures and exits 1 when there are any, else prints
        success."""
        for text in self.failures:
            print("FAIL:", text)
        if self.failures:
            sys.exit(1)
        print(success)
