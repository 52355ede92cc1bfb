#!/usr/bin/env python3
"""Writes the pseudo-language Strings/en-XA.json from the English table: every letter accented,
every text about 40 % longer and bracketed, placeholders kept. It is never offered to players;
the fitting test lays out every screen in it to find labels that would overflow in a longer
language, and its accents show a text that skipped the string table at a glance.
"""
import json
import os

import content

ACCENTED = dict(zip("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
                    "åƀçðéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýžÅƁÇÐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ"))
VOWELS = set("aeiouAEIOU")


def pseudo(text):
    out, i = [], 0
    while i < len(text):
        if text[i] == "{":  # a placeholder stays as it is
            j = text.find("}", i)
            if j > 0:
                out.append(text[i:j + 1])
                i = j + 1
                continue
        c = text[i]
        out.append(ACCENTED.get(c, c))
        if c in VOWELS:  # a doubled vowel: about 40 % longer in English-like text
            out.append(ACCENTED[c])
        i += 1
    return "[" + "".join(out) + "]"


def main():
    out = content.output(__doc__)
    with open(os.path.join(content.ASSETS, "Strings", "en.json"), encoding="utf-8") as f:
        english = json.load(f)
    table = {}
    for key, value in english.items():
        table[key] = {form: pseudo(t) for form, t in value.items()} if isinstance(value, dict) else pseudo(value)
    out.json_utf8("Strings/en-XA.json", table)


if __name__ == "__main__":
    main()
