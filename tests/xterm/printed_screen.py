# Turns what xterm's print-screen hands its printer command, with
# printAttributes 1, into plain text: xterm prints its cells in UTF-8 (in a
# Latin-1 locale too) and marks those of the line-drawing set with SO ... SI;
# these become the lines they show. Its other marks (ESC # 5 line size,
# ESC [ 0 m attributes) and the CR are dropped.
# usage: python3 printed_screen.py <printed >text
import re
import sys

LINES = {
    "j": "┘", "k": "┐", "l": "┌", "m": "└", "n": "┼", "q": "─", "t": "├", "u": "┤",
    "v": "┴", "w": "┬", "x": "│", "a": "▒", "f": "°", "g": "±", "y": "≤", "z": "≥",
    "{": "π", "}": "£", "~": "·",
}

text = sys.stdin.buffer.read().decode("utf-8", errors="replace")
text = re.sub(r"\x1b#[0-9]|\x1b\[[0-9;]*m|\r", "", text)
out = []
drawing = False
for char in text:
    if char == "\x0e":
        drawing = True
    elif char == "\x0f":
        drawing = False
    else:
        out.append(LINES.get(char, char) if drawing else char)
sys.stdout.write("".join(out))
