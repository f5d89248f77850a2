#!/usr/bin/env python3
"""Regenerates the example spectra: simulated with quorv, plus seeded noise.

Usage: tools/make_examples.py build/src/cli/quorv
Each example is a circuit, its values in table row order and a frequency range;
the noise is Gaussian, 0.5 % of |Z| on each component, with a fixed seed so the
files are reproducible.
"""
import random
import subprocess
import sys

EXAMPLES = [
    # name, circuit code, values, from, to, points
    ("randles_cpe_warburg", "R*0-P-1-1*1-R-2-2*2-W-1-3*", "20,200,150,2e-5,0.85", "0.01", "100000", "61"),
    ("coating_two_arcs", "R*0-P-1-1*1-R-2-2*2-P-1-3*3-R-2-4*", "50,2000,50000,5e-9,0.95,2e-6,0.8",
     "0.01", "100000", "71"),
    ("voigt_rc", "R*0-C-1-1*1-R-2-2*", "1e-5,10,100", "0.1", "100000", "41"),
]


def fixed23(v):
    mantissa, exponent = f"{abs(v):.14E}".split("E")
    e = int(exponent)
    return f"{'-' if v < 0 else ' '}{mantissa}E{'-' if e < 0 else '+'}{abs(e):04d}"


def main():
    quorv = sys.argv[1]
    for seed, (name, code, values, fmin, fmax, points) in enumerate(EXAMPLES, start=1):
        text = subprocess.run([quorv, "simulate", "--circuit", code, "--values", values, "--from", fmin,
                               "--to", fmax, "--points", points], check=True, capture_output=True,
                              text=True).stdout.split()
        rng = random.Random(seed)
        count = int(text[0])
        rows = [text[1 + 3 * i:4 + 3 * i] for i in range(count)]
        lines = [str(count)]
        for re_, im, f in rows:
            re_, im, f = float(re_), float(im), float(f)
            scale = 0.005 * (re_ * re_ + im * im) ** 0.5
            lines.append(" ".join(fixed23(v) for v in (re_ + rng.gauss(0, scale), im + rng.gauss(0, scale), f)))
        with open(f"examples/{name}.txt", "w", newline="") as out:
            out.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main()
