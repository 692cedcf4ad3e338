#!/usr/bin/env python3
"""Writes the maskable icon: the program's drawing inside the middle 80 %
of a square filled with the design's teal, so that a launcher may cut any
shape out of it without touching the drawing."""
import re
import sys

source, target = sys.argv[1], sys.argv[2]
drawing = open(source, encoding="utf-8").read()
drawing = re.sub(r"<\?xml[^>]*\?>", "", drawing)
drawing = re.sub(r"<!--.*?-->", "", drawing, flags=re.S)
drawing = drawing.replace('width="64" height="64"', 'x="6.4" y="6.4" width="51.2" height="51.2"', 1)
with open(target, "w", encoding="utf-8") as out:
    out.write('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n')
    out.write('<rect width="64" height="64" fill="#008080"/>\n')
    out.write(drawing.strip() + "\n</svg>\n")
