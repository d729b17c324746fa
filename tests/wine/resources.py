#!/usr/bin/env python3
"""Reads back the resources of a Windows program: prints the icon group
(the size of each image in it) and the version information (the fixed
file and product versions, then each string as NAME=VALUE), one a line.
The resource tree is walked as the system's loader walks it, from the PE
header's resource directory.

usage: tests/wine/resources.py PROGRAM.exe
"""
import struct
import sys

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16

data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
sections = struct.unpack_from("<H", data, pe + 6)[0]
optional_size = struct.unpack_from("<H", data, pe + 20)[0]
optional = pe + 24
magic = struct.unpack_from("<H", data, optional)[0]
directories = optional + (112 if magic == 0x20B else 96)
resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
section_table = optional + optional_size
places = []
for i in range(sections):
    _, size, rva, raw_size, raw_at = struct.unpack_from("<8sIIII", data, section_table + 40 * i)
    places.append((rva, max(size, raw_size), raw_at))


def at(rva):
    for start, size, raw in places:
        if start <= rva < start + size:
            return raw + rva - start
    raise SystemExit("no section holds RVA %x" % rva)


root = at(resource_rva)


def entries(offset):
    """(id, offset of what it points to, is a directory) of a directory."""
    named, numbered = struct.unpack_from("<HH", data, offset + 12)
    for i in range(named + numbered):
        ident, target = struct.unpack_from("<II", data, offset + 16 + 8 * i)
        yield ident, root + (target & 0x7FFFFFFF), bool(target & 0x80000000)


def resources(kind):
    """{id: bytes} of the first language of each resource of a kind."""
    found = {}
    for ident, offset, _ in entries(root):
        if ident != kind:
            continue
        for name, by_name, _ in entries(offset):
            for _, leaf, _ in entries(by_name):
                rva, size = struct.unpack_from("<II", data, leaf)
                found[name] = data[at(rva):at(rva) + size]
                break
    return found


for group in resources(RT_GROUP_ICON).values():
    count = struct.unpack_from("<H", group, 4)[0]
    sizes = []
    for i in range(count):
        width = group[6 + 14 * i]
        sizes.append(str(width or 256))
    print("icon " + " ".join(sizes))
print("icon images %d" % len(resources(RT_ICON)))


def align(offset):
    return (offset + 3) & ~3


def walk(block, start, end):
    """The strings of a version block: each child's key and its value."""
    while start < end:
        length, value_length, is_text = struct.unpack_from("<HHH", block, start)
        if length == 0:
            break
        key_end = block.index(b"\0\0", start + 6)
        while (key_end - start) % 2:
            key_end = block.index(b"\0\0", key_end + 1)
        key = block[start + 6:key_end].decode("utf-16-le")
        value_at = align(key_end + 2)
        if is_text and value_length:
            value = block[value_at:value_at + 2 * value_length].decode("utf-16-le").rstrip("\0")
            print("%s=%s" % (key, value))
        elif key == "VS_VERSION_INFO":
            signature, _, file_high, file_low, product_high, product_low = struct.unpack_from(
                "<IIIIII", block, value_at)
            if signature == 0xFEEF04BD:
                print("file version %d.%d.%d.%d" % (file_high >> 16, file_high & 0xFFFF,
                                                    file_low >> 16, file_low & 0xFFFF))
                print("product version %d.%d.%d.%d" % (product_high >> 16, product_high & 0xFFFF,
                                                       product_low >> 16, product_low & 0xFFFF))
        children = align(value_at + (value_length * (2 if is_text else 1)))
        if key in ("VS_VERSION_INFO", "StringFileInfo") or (len(key) == 8 and key != "VarFileInfo"):
            walk(block, children, start + length)
        start = align(start + length)


for block in resources(RT_VERSION).values():
    walk(block, 0, len(block))
