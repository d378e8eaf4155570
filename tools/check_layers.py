#!/usr/bin/env python3
"""Checks that every engine folder includes only the folders it may use.

    tools/check_layers.py [ROOT]

The folders and what each USES are read from ROOT/engine/CMakeLists.txt (its
engine_folder lines, bottom up); a folder may include itself, the folders it
uses and, in turn, what those may include. Every '#include "engine/<folder>/'
of ROOT/engine is checked against that; each one outside it is printed as
file:line with both folders, and the exit status is 1. The build refuses such
an include as well (each folder compiles against its own include tree); this
check names the line and the rule without a build.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
listing = (root / "engine" / "CMakeLists.txt").read_text()
visible = {}
problems = []
for m in re.finditer(r"^engine_folder\((\w+)([^)]*)\)", listing, re.M):
    name, rest = m.group(1), m.group(2).split()
    uses = rest[rest.index("USES") + 1:] if "USES" in rest else []
    if "LIBS" in uses:
        uses = uses[:uses.index("LIBS")]
    seen = {name}
    for used in uses:
        if used not in visible:
            problems.append(f"engine/CMakeLists.txt: {name} uses {used}, which is not listed before it")
            continue
        seen |= visible[used]
    visible[name] = seen

include = re.compile(r'^\s*#\s*include\s+"engine/(\w+)/')
for path in sorted((root / "engine").rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    folder = path.relative_to(root / "engine").parts[0]
    if folder not in visible:
        problems.append(f"{path.relative_to(root)}: engine/{folder} is not listed in engine/CMakeLists.txt")
        continue
    for number, line in enumerate(path.read_text().splitlines(), 1):
        m = include.match(line)
        if m and m.group(1) not in visible[folder]:
            problems.append(f"{path.relative_to(root)}:{number}: engine/{folder} may not include engine/{m.group(1)}")

for p in problems:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
