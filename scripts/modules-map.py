#!/usr/bin/env python3
"""Writes the module lists of docs/modules.md again from the headers' first
sentences, keeping the page's introduction and its Folders section as written.
Run it from the top of the tree after adding, moving or removing a module."""
import glob
import os
import re

DOC = "docs/modules.md"


def first_sentence(header):
    lines = []
    with open(header, encoding="utf-8", errors="replace") as f:
        for line in f:
            s = line.strip()
            if not s.startswith("//"):
                if lines:
                    break
                continue
            text = s[2:].strip()
            if not text:
                if lines:
                    break
                continue
            lines.append(text)
    text = " ".join(lines)
    m = re.search(r"^(.*?[.!?])(\s|$)", text)
    return m.group(1) if m else text


def main():
    doc = open(DOC, encoding="utf-8").read()
    intro, rest = doc.split("\n## Folders\n", 1)
    folders_part = rest.split("\n## ", 1)[0]
    folders = re.findall(r"^- `([^`]+)/`", folders_part, re.M)
    out = [intro, "\n## Folders\n", folders_part.rstrip("\n") + "\n"]
    for folder in folders:
        if folder == "fields":
            section = re.search(r"\n## fields/.*?(?=\n## |\Z)", rest, re.S)
            if section:
                out.append(section.group(0).rstrip("\n") + "\n")
            continue
        subfolders = sorted(d[0] for d in os.walk(folder) if d[0] == folder or d[0] not in folders)
        for sub in subfolders:
            headers = sorted(glob.glob(sub + "/*.h"))
            if not headers:
                continue
            out.append("\n## %s/\n\n" % sub)
            for h in headers:
                out.append("- `%s`: %s\n" % (h, first_sentence(h)))
    open(DOC, "w", encoding="utf-8").write("".join(out))


if __name__ == "__main__":
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    main()
