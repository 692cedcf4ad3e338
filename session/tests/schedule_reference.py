#!/usr/bin/env python3
"""The schedule worked out apart from the program, for the table of cases in
schedule_cases.tsv: at 50 digits with mpmath from the model's exact decimal
coefficients, then rounded and written as the Plan panel writes it.

    schedule_reference.py TABLE           checks the table's answers, exit 1 on a difference
    schedule_reference.py TABLE --write   writes them

Each answer is "text", or "text|days|hours" with the days of use a run gives
and the hours of each run as the double nearest the exact value, and for a
front past the depth "|past" in millimetres too.
"""
import sys
from fractions import Fraction

from mpmath import mp, mpf, floor, log, exp

mp.dps = 50

# The depth laws, c V^e (V litres, centimetres), by condition: wide, narrow.
DEPTH_LAWS = {
    'moist': (('18.957', '0.3485'), ('26.589', '0.4487')),
    'dry': (('16.633', '0.3523'), ('23.982', '0.4542')),
    'very dry': (('15.728', '0.3469'), ('23.022', '0.4486')),
}
GROUP = ','
MAX = Fraction(sys.float_info.max)


def read(text):
    """A text as the panel reads it: a double, or 'nan' / 'large'."""
    try:
        value = float(text)
    except ValueError:
        return 'nan'
    return 'large' if value in (float('inf'), float('-inf')) else value


def _fraction(x):
    m, e = mp.mpf(x).man_exp
    return Fraction(int(m)) * (Fraction(2) ** e)


def to_double(x):
    """The double nearest an exact value, or None beyond the largest."""
    f = _fraction(x)
    if abs(f) > MAX:
        return None
    return float(f)  # Fraction -> float rounds to nearest


def whole(value):
    """A double rounded half away from zero, grouped by threes."""
    f = abs(Fraction(value))
    n = int(f + Fraction(1, 2)) if f - int(f) >= Fraction(1, 2) else int(f)
    return f'{n:,}'.replace(',', GROUP)


def run_time(hours):
    """Hours written to the nearest minute, halves up."""
    f = Fraction(hours)
    if hours >= 2.0 ** 52:
        h, m = int(f), 0
    else:
        h = int(f)
        m = int((f - h) * 60 + Fraction(1, 2))
        if m >= 60:
            h, m = h + 1, m - 60
    if h == 0:
        return 'under 1 min' if m == 0 else f'{m} min'
    return f'{whole(float(h))} h {m:02d} min'


def depth_text(depth):
    text = f'{depth:.3f}'.rstrip('0').rstrip('.')
    number, _, fraction = text.partition('.')
    grouped = f'{int(number):,}'.replace(',', GROUP)
    return grouped + ('.' + fraction if fraction else '') + ' mm'


def schedule(rate, se, sl, condition, depth_typed, use_typed, pattern):
    use = read(use_typed)
    if not isinstance(use, float) or use < 0:
        return 'needs a crop water use of 0 or above'
    depth = read(depth_typed)
    if not isinstance(depth, float) or depth <= 0:
        depth = None
    if use == 0:
        return 'no use: no schedule'
    if se == 0 or sl == 0:
        return 'no answer: a spacing is 0'
    if se < 0 or sl < 0:
        return 'no answer: a spacing is below 0'
    if rate == 0:
        return 'never: the rate is 0'
    if rate < 0:
        return 'never: the rate is below 0'
    litres = mpf(use) * mpf(se) * mpf(sl)
    day = to_double(litres / mpf(rate))
    if day is None or to_double(litres) is None:
        return 'beyond the range of numbers'
    day_text = run_time(day)
    over = Fraction(day) * 120 >= 2881
    if over:
        return f"cannot keep up: a day's use takes {day_text}|0|{day!r}"
    if depth is None:
        return 'needs a depth to wet above 0'
    c, e = (mpf(v) for v in DEPTH_LAWS[condition][pattern])
    to_depth = (mpf(depth) / 10 / c) ** (1 / e)
    n = int(floor(to_depth / litres))
    if n == 0:
        past = to_double(10 * c * litres ** e - mpf(depth))
        words = whole(past)
        at = f': at {depth_text(depth)}' if words == '0' else f': {words} mm past {depth_text(depth)}'
        return f'every day for {day_text}{at}|0|{day!r}|{past!r}'
    if n == 1:
        return f'every day for {day_text}|1|{day!r}'
    hours = to_double(n * litres / mpf(rate))
    if hours is None or to_double(mpf(n)) is None:
        return 'beyond the range of numbers'
    return f'every {whole(float(n))} days for {run_time(hours)}|{n}|{hours!r}'


CONDITIONS = list(DEPTH_LAWS)


def main():
    path = sys.argv[1]
    write = '--write' in sys.argv[2:]
    lines = open(path, encoding='utf-8').read().splitlines()
    out, wrong = [], 0
    for line in lines:
        if line.startswith('#') or not line.strip():
            out.append(line)
            continue
        cells = line.split('\t')
        name, rate, se, sl, condition, depth, use = cells[:7]
        answers = [schedule(float(rate), float(se), float(sl), condition, depth, use, p) for p in (0, 1)]
        if write:
            out.append('\t'.join(cells[:7] + answers))
        elif cells[7:9] != answers:
            wrong += 1
            print(f'{name}: the table says {cells[7:9]}, worked out {answers}')
    if write:
        open(path, 'w', encoding='utf-8').write('\n'.join(out) + '\n')
    elif wrong:
        sys.exit(1)
    else:
        print(f'{len([l for l in lines if l.strip() and not l.startswith("#")])} cases agree')


if __name__ == '__main__':
    main()
