"""The formatted results interface file of the end-to-end fixtures: each
record is its name in 8 columns followed by its words, the first of them the
word count, four to a card in 16.8E fields; the file ends with an IEND
card."""


def record(records, name, *words):
    """Adds record NAME with WORDS, counted, to RECORDS."""
    records.append((name, [len(words) + 1.0] + [float(w) for w in words]))


def write(path, records):
    with open(path, "w") as out:
        for name, words in records:
            cards = [words[k:k + 4] for k in range(0, len(words), 4)]
            for i, card in enumerate(cards):
                card = card + [0.0] * (4 - len(card))
                out.write((name if i == 0 else "").ljust(8) + "".join("%16.8E" % v for v in card) + "\n")
        out.write("IEND    " + "%16.8E" % 0 * 4 + "\n")
