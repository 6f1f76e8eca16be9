#!/usr/bin/env python3
"""Makes the star table of the galaxy: src/vtl/travel/stars/star_table.inc.

The stars that the story needs stand at fixed numbers and places; this scatters the others between them, deals out
the colours and sizes, and groups neighbouring stars into named clusters. It draws from its own generator and a
fixed seed, so every run writes the same table. Run it from the top of the tree, once, and commit its output:

    python3 tools/make_star_table.py

Saved games and the scan records know stars by number: once games are saved, change nothing that moves a star.
"""

import math
import pathlib
import re

SEED = 0x5EED_57A2
OUTPUT = pathlib.Path("src/vtl/travel/stars/star_table.inc")
STRINGS = pathlib.Path("content/text/game.strings")

STAR_COUNT = 502
CLUSTER_COUNT = 132
PREFIX_COUNT = 14
FIRST_PREFIX_STRING = 360
MIN_X, MAX_X = 62, 9960
MIN_Y, MAX_Y = 35, 9979
APART = 5  # no two stars lie this close or closer on both axes
HOME = 82
HOME_BOX = (1750, 1765, 1445, 1457)  # where only the home star may lie
UNLIKE_COLOUR = {16: 2}  # this system's generator keeps planet types that such a star refuses
FIXED_COLOUR = {HOME: 5}  # the player's own sun is a yellow dwarf

COLOUR_COUNTS = [85, 102, 102, 105, 53, 55]
SIZE_COUNTS = [469, 24, 9]  # dwarfs, giants, supergiants

# Star number: (x, y, special system).
GIVEN = {
    16: (2908, 269, 2), 21: (4923, 294, 38), 42: (522, 525, 35), 45: (6858, 577, 45), 62: (4681, 916, 42),
    63: (9333, 937, 7), 68: (1559, 993, 8), 82: (1752, 1450, 1), 98: (4333, 1687, 39), 114: (3345, 1931, 4),
    116: (3352, 1940, 9), 118: (4221, 1986, 3), 124: (6479, 2062, 33), 125: (2104, 2083, 30),
    129: (6291, 2208, 31), 133: (742, 2268, 17), 136: (6395, 2312, 24), 150: (3713, 2537, 40),
    151: (3587, 2566, 44), 153: (3654, 2587, 10), 154: (3721, 2619, 25), 157: (6008, 2631, 32),
    166: (6354, 2729, 34), 174: (9469, 2806, 21), 187: (6020, 2979, 42), 198: (2354, 3291, 11),
    220: (229, 3666, 43), 222: (2416, 3687, 5), 228: (4125, 3770, 18), 234: (5937, 3937, 26),
    274: (7416, 5083, 42), 293: (4000, 5437, 6), 304: (9645, 5791, 19), 313: (6200, 5935, 29),
    316: (1978, 5968, 16), 353: (1578, 6668, 12), 364: (8625, 7000, 42), 381: (395, 7458, 42),
    392: (5875, 7729, 13), 400: (2836, 7857, 42), 409: (562, 8000, 27), 418: (5437, 8270, 42),
    421: (2535, 8358, 41), 427: (2582, 8507, 14), 440: (7666, 8666, 42), 441: (2776, 8673, 23),
    442: (8630, 8693, 36), 445: (8534, 8797, 42), 462: (9960, 9042, 42), 467: (7414, 9124, 37),
    474: (8500, 9372, 22), 493: (9159, 9745, 15), 496: (5704, 9795, 28), 497: (333, 9812, 20),
}


class Draws:
    """A small xorshift generator, so that the table does not hang on the version of Python."""

    def __init__(self, seed):
        self.state = seed or 1

    def next(self):
        s = self.state
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.state = s
        return s

    def below(self, n):
        return self.next() % n

    def between(self, low, high):
        return low + self.below(high - low + 1)

    def shuffle(self, items):
        for i in range(len(items) - 1, 0, -1):
            j = self.below(i + 1)
            items[i], items[j] = items[j], items[i]


def read_names():
    """The cluster names and the prefixes, from the game strings, for the comments of the table."""
    entries = {}
    number = None
    for line in STRINGS.read_text().splitlines():
        header = re.match(r"#\((\d+)", line)
        if header:
            number = int(header.group(1))
        elif number is not None and not line.startswith("# "):
            entries[number] = entries.get(number, "") + line
    clusters = [entries.get(n, "") for n in range(CLUSTER_COUNT)]
    prefixes = [""] + [entries.get(FIRST_PREFIX_STRING + p, "") for p in range(1, PREFIX_COUNT + 1)]
    return clusters, prefixes


def y_runs():
    """Each run of made-up star numbers with the y range that keeps the table sorted, and a forced first or last y."""
    fixed = sorted(GIVEN)
    runs = [(range(0, fixed[0]), MIN_Y, GIVEN[fixed[0]][1], "first")]
    for low, high in zip(fixed, fixed[1:]):
        if high > low + 1:
            runs.append((range(low + 1, high), GIVEN[low][1], GIVEN[high][1], None))
    runs.append((range(fixed[-1] + 1, STAR_COUNT), GIVEN[fixed[-1]][1], MAX_Y, "last"))
    return runs


def too_close(x, y, placed):
    return any(abs(x - px) <= APART and abs(y - py) <= APART for px, py in placed)


def in_home_box(x, y):
    return HOME_BOX[0] <= x <= HOME_BOX[1] and HOME_BOX[2] <= y <= HOME_BOX[3]


def choose_x(draws, y, placed):
    """Half the stars gather near a star of about their latitude, so that the sky has clumps and voids."""
    while True:
        near = [px for px, py in placed if abs(py - y) < 250]
        if near and draws.below(100) < 50:
            spread = draws.between(-260, 260) + draws.between(-260, 260)
            x = near[draws.below(len(near))] + spread
        else:
            x = draws.between(MIN_X, MAX_X)
        if MIN_X <= x <= MAX_X and not too_close(x, y, placed) and not in_home_box(x, y):
            return x


def place_stars(draws):
    stars = {n: (x, y) for n, (x, y, _) in GIVEN.items()}
    placed = list(stars.values())
    for numbers, low, high, forced in y_runs():
        ys = sorted(draws.between(low, high) for _ in numbers)
        if forced == "first":
            ys[0] = low
        elif forced == "last":
            ys[-1] = high
        for n, y in zip(numbers, ys):
            stars[n] = (choose_x(draws, y, placed), y)
            placed.append(stars[n])
    # One star marks the western edge of the map.
    made_up = [n for n in range(STAR_COUNT) if n not in GIVEN]
    while min(x for x, _ in stars.values()) != MIN_X:
        n = made_up[draws.below(len(made_up))]
        others = [p for m, p in stars.items() if m != n]
        if not too_close(MIN_X, stars[n][1], others):
            stars[n] = (MIN_X, stars[n][1])
    return [stars[n] for n in range(STAR_COUNT)]


def deal_types(draws):
    colours = [c for c, count in enumerate(COLOUR_COUNTS) for _ in range(count)]
    sizes = [s for s, count in enumerate(SIZE_COUNTS) for _ in range(count)]
    draws.shuffle(colours)
    draws.shuffle(sizes)
    for n, refused in UNLIKE_COLOUR.items():
        if colours[n] == refused:
            swap = next(m for m in range(STAR_COUNT) if colours[m] != refused and m not in UNLIKE_COLOUR)
            colours[n], colours[swap] = colours[swap], colours[n]
    for n, wanted in FIXED_COLOUR.items():
        if colours[n] != wanted:
            swap = next(m for m in range(STAR_COUNT) if colours[m] == wanted and m not in GIVEN)
            colours[n], colours[swap] = colours[swap], colours[n]
    return colours, sizes


def form_clusters(draws, positions):
    """Spreads the cluster centres over the map, then gives every star to the nearest centre that has room."""
    centres = [draws.below(STAR_COUNT)]
    nearest = [math.dist(p, positions[centres[0]]) for p in positions]
    while len(centres) < CLUSTER_COUNT:
        far = max(range(STAR_COUNT), key=lambda n: (nearest[n], -n))
        centres.append(far)
        nearest = [min(d, math.dist(p, positions[far])) for d, p in zip(nearest, positions)]
    room = 10  # of the 15 that the prefixes allow, so that crowded skies still make several clusters
    members = {c: [c] for c in range(CLUSTER_COUNT)}
    owner = {centre: c for c, centre in enumerate(centres)}
    pairs = sorted((math.dist(positions[n], positions[centre]), n, c)
                   for n in range(STAR_COUNT) if n not in owner for c, centre in enumerate(centres))
    for _, n, c in pairs:
        if n not in owner and len(members[c]) < room:
            owner[n] = c
            members[c].append(n)
    names = list(range(CLUSTER_COUNT))
    draws.shuffle(names)
    return {n: names[c] for n, c in owner.items()}


def deal_prefixes(cluster_of, sizes, positions):
    """A lone star goes by its cluster's name; in a cluster of several, the largest and then the northernmost first.

    The home star, too, goes by its cluster's name alone; its neighbours keep the prefixes they had.
    """
    prefixes = [0] * STAR_COUNT
    for name in set(cluster_of.values()):
        stars = [n for n in range(STAR_COUNT) if cluster_of[n] == name]
        if len(stars) > 1:
            stars.sort(key=lambda n: (-sizes[n], -positions[n][1], positions[n][0]))
            for rank, n in enumerate(stars):
                prefixes[n] = rank + 1
    # Earth's sun goes by its cluster's name alone, as a star is named, never like a person by two names.
    prefixes[HOME] = 0
    return prefixes


def write_table(positions, colours, sizes, cluster_of, prefixes):
    clusters, prefix_names = read_names()
    lines = [
        "// The stars of hyperspace, sorted by y. Made by tools/make_star_table.py; run it again rather than edit.",
        "// Never renumber a star: saved games and the scan records know stars by number.",
        "// clang-format off",
        "//  number     x     y  colour      size special prefix name",
    ]
    size_names = ["Dwarf", "Giant", "Supergiant"]
    for n, (x, y) in enumerate(positions):
        special = GIVEN[n][2] if n in GIVEN else 0
        full = " ".join(part for part in (prefix_names[prefixes[n]], clusters[cluster_of[n]]) if part)
        lines.append(f"    /* {n:3} */ Star({x:4}, {y:4}, {colours[n]}, {size_names[sizes[n]]:>10}, {special:2}, "
                     f"{prefixes[n]:2}, {cluster_of[n]:3}), // {full}")
    lines.append("// clang-format on")
    OUTPUT.write_text("\n".join(lines) + "\n")


def main():
    draws = Draws(SEED)
    positions = place_stars(draws)
    colours, sizes = deal_types(draws)
    cluster_of = form_clusters(draws, positions)
    prefixes = deal_prefixes(cluster_of, sizes, positions)
    write_table(positions, colours, sizes, cluster_of, prefixes)


if __name__ == "__main__":
    main()
