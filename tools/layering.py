#!/usr/bin/env python3
"""The layer graph, kept true.

One table says which library may use which. From it this script
- checks every quoted #include of the project's sources against it,
- checks that the libraries' CMake dependencies (written by the configure
  step, --cmake-deps FILE) are exactly its edges,
- checks that docs/architecture.md draws the same graph (--graph prints it),
- and, with --self-test, shows on a scratch copy that a bad include fails.
Exit status 1 with one line per fault; 0 when all holds.
"""

import argparse
import os
import re
import shutil
import sys
import tempfile

# Folder -> (library, the libraries it links directly). Libraries used
# further down come with them; a folder's own subfolders are libraries of
# their own.
LAYERS = {
    "core": ("diradev_core", []),
    "resources": ("diradev_resources", []),
    "platform": ("diradev_platform", ["diradev_core", "diradev_resources"]),
    "foundation": ("diradev_foundation", ["diradev_core", "diradev_platform"]),
    "game": ("diradev_game", ["diradev_core", "diradev_platform", "diradev_foundation"]),
    "platform/gui": ("diradev_platform_gui", ["diradev_core", "diradev_platform"]),
    "foundation/forms": ("diradev_forms", ["diradev_foundation", "diradev_platform_gui"]),
    "card": ("diradev_card", ["diradev_game", "diradev_platform_gui", "diradev_forms"]),
    "saver": ("diradev_saver", ["diradev_card"]),
}

# Programs and test code: what each may include, as folders of the table
# (with everything below them) plus folders of their own.
USERS = {
    "tools/diradev-tool": (["diradev_card", "diradev_game"], ["tools/diradev-tool"]),
    "tests": (["diradev_saver"], ["tests"]),
    "fuzz": (["diradev_game"], ["tests", "fuzz"]),
    "bench": (["diradev_saver"], ["bench"]),
}

SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
GRAPH_BEGIN = "<!-- layering graph: begin (tools/layering.py --graph) -->"
GRAPH_END = "<!-- layering graph: end -->"


def folder_of_library():
    return {lib: folder for folder, (lib, _) in LAYERS.items()}


def closure(libraries):
    deps = {lib: d for _, (lib, d) in LAYERS.items()}
    seen, todo = set(), list(libraries)
    while todo:
        lib = todo.pop()
        if lib not in seen:
            seen.add(lib)
            todo.extend(deps[lib])
    return seen


def owner(path):
    """The table entry (layer or user) a source file belongs to: the longest folder prefix."""
    best = None
    for folder in list(LAYERS) + list(USERS):
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def allowed_folders(entry):
    names = folder_of_library()
    if entry in LAYERS:
        lib, deps = LAYERS[entry]
        libs, own = closure(deps) | {lib}, []
    else:
        users, own = USERS[entry]
        libs = closure(users)
    return {names[lib] for lib in libs} | set(own)


def include_folder(target):
    """The library folder an include names: its longest table folder prefix."""
    best = None
    for folder in list(LAYERS) + [o for _, (_, own) in USERS.items() for o in own]:
        if target.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def check_includes(root):
    faults = []
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        dirnames[:] = [d for d in dirnames if not d.startswith(".") and
                       not (rel_dir == "." and d.startswith("build"))]
        for name in filenames:
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.normpath(os.path.join(rel_dir, name))
            entry = owner(path)
            if entry is None:
                continue
            allowed = allowed_folders(entry)
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if "/" not in target:
                        if not os.path.exists(os.path.join(root, rel_dir, target)):
                            faults.append(f"{path}:{number}: \"{target}\" is not beside it")
                        continue
                    if target.startswith("../") or "/../" in target:
                        faults.append(f"{path}:{number}: \"{target}\" climbs out of its folder")
                        continue
                    folder = include_folder(target)
                    if folder is None:
                        faults.append(f"{path}:{number}: \"{target}\" is in no library")
                    elif folder not in allowed:
                        faults.append(f"{path}:{number}: {entry} may not include \"{target}\""
                                      f" ({folder} is not below it)")
    return faults


def check_cmake(deps_file):
    """The configure step writes 'library: dep dep ...' for every diradev_ library."""
    faults, actual = [], {}
    with open(deps_file, encoding="utf-8") as f:
        for line in f:
            if ":" in line:
                lib, deps = line.split(":", 1)
                actual[lib.strip()] = sorted(d for d in deps.split() if d.startswith("diradev_"))
    for folder, (lib, deps) in LAYERS.items():
        if lib not in actual:
            faults.append(f"CMake has no library {lib} (for {folder}/)")
        elif actual[lib] != sorted(deps):
            faults.append(f"CMake links {lib} to {' '.join(actual[lib]) or 'nothing'};"
                          f" the table says {' '.join(sorted(deps)) or 'nothing'}")
    return faults


def graph():
    lines = ["```mermaid", "graph BT"]
    for folder, (lib, deps) in LAYERS.items():
        for dep in deps:
            lines.append(f"  {lib}[\"{folder}/ ({lib})\"] --> {dep}")
    for folder, (lib, deps) in LAYERS.items():
        if not deps:
            lines.append(f"  {lib}[\"{folder}/ ({lib})\"]")
    lines.append("```")
    return "\n".join(lines)


def check_docs(root):
    path = os.path.join(root, "docs", "architecture.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if GRAPH_BEGIN not in text or GRAPH_END not in text:
        return [f"docs/architecture.md has no graph between the layering markers"]
    drawn = text.split(GRAPH_BEGIN, 1)[1].split(GRAPH_END, 1)[0].strip()
    if drawn != graph():
        return ["docs/architecture.md draws another graph than the table;"
                " paste the output of tools/layering.py --graph between the markers"]
    return []


def self_test(root):
    """A bad include in a scratch copy must fail the check, naming the file."""
    with tempfile.TemporaryDirectory() as scratch:
        for folder in ("core", "platform", "game"):
            shutil.copytree(os.path.join(root, folder), os.path.join(scratch, folder),
                            ignore=shutil.ignore_patterns("*.py", "CMakeLists.txt"))
        if check_includes(scratch):
            return ["the scratch copy fails before the bad include"]
        bad = os.path.join(scratch, "platform", "Files.cpp")
        with open(bad, "a", encoding="utf-8") as f:
            f.write('#include "game/GlobalSingletons.h"\n')
        faults = check_includes(scratch)
        if not any(fault.startswith("platform/Files.cpp:") for fault in faults):
            return ["a platform file including game/ was not caught"]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--cmake-deps", help="the dependency file the configure step writes")
    parser.add_argument("--graph", action="store_true", help="print the graph for the docs")
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.graph:
        print(graph())
        return 0
    faults = self_test(args.root) if args.self_test else []
    faults += check_includes(args.root) + check_docs(args.root)
    if args.cmake_deps:
        faults += check_cmake(args.cmake_deps)
    for fault in faults:
        print(fault)
    if not faults:
        print("layering: every include and dependency follows the graph")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
