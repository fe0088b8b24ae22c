#!/usr/bin/env python3
"""The manual pages and the bash completion say the commands and options
the programs' --help says, no more and no fewer.

Usage: man_pages_match_help.py SOURCE_DIR GRIMLOT_EDITOR GRIMLOT_MAP

grimlot-editor: the options of its --help against the OPTIONS section of
docs/grimlot-editor.1. grimlot-map: the commands of the "Commands:" block
of its --help (the words two spaces in, up to the first blank line) against the subsections (.SS) of COMMANDS in
docs/grimlot-map.1 and the completion's `commands=` list; the options of
its --help outside that block against the page's OPTIONS section; and the
options of each `grimlot-map COMMAND --help` against that command's
subsection and its `options=` in dist/grimlot-map.bash-completion.
"""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(-o|--[a-z][a-z-]*)")


def options(text):
    return set(OPTION.findall(text))


def plain(roff):
    """The roff source as the words a reader sees."""
    text = re.sub(r"\\f[BIRP]", "", roff)
    return text.replace("\\-", "-").replace("\\&", "")


def sections(roff, macro):
    """The page split at each `.SH`/`.SS` line: {title: body}."""
    parts = {}
    title = None
    for line in roff.splitlines():
        if line.startswith(macro + " "):
            title = plain(line[len(macro) + 1:]).strip().strip('"')
            parts[title] = ""
        elif title is not None:
            parts[title] += line + "\n"
    return parts


def help_of(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def compare(what, said, wanted, failures):
    if said != wanted:
        failures.append(f"{what}: missing {sorted(wanted - said)}, not in --help {sorted(said - wanted)}")


def main():
    source, editor, map_tool = sys.argv[1:4]
    failures = []

    page = open(f"{source}/docs/grimlot-editor.1").read()
    compare("grimlot-editor.1 OPTIONS", options(plain(sections(page, ".SH")["OPTIONS"])),
            options(help_of(editor, "--help")), failures)

    page = open(f"{source}/docs/grimlot-map.1").read()
    top = sections(page, ".SH")
    top_help = help_of(map_tool, "--help")
    block = top_help.split("Commands:\n", 1)[1].split("\n\n", 1)[0]
    # A command's line starts two spaces in; a description wrapped onto the
    # next line starts further in.
    commands = {m.group(1) for m in re.finditer(r"^  ([a-z][a-z-]*)\b", block, re.M)}
    outside = top_help.replace(block, "")
    compare("grimlot-map.1 OPTIONS", options(plain(top["OPTIONS"])), options(outside), failures)
    subsections = sections(top["COMMANDS"], ".SS")
    compare("grimlot-map.1 COMMANDS", set(subsections), commands, failures)

    completion = open(f"{source}/dist/grimlot-map.bash-completion").read()
    listed = re.search(r'commands="([^"]*)"', completion)
    compare("completion commands", set(listed.group(1).split()) if listed else set(), commands, failures)
    completion_options = {m.group(1): set(m.group(2).split())
                          for m in re.finditer(r'^\s*([a-z-]+)\) options="([^"]*)"', completion, re.M)}

    for command in sorted(commands):
        wanted = options(help_of(map_tool, command, "--help"))
        compare(f"grimlot-map.1 {command}", options(plain(subsections.get(command, ""))), wanted, failures)
        compare(f"completion {command}", completion_options.get(command, set()), wanted, failures)

    for failure in failures:
        print("FAIL:", failure)
    if not commands:
        print("FAIL: no commands found in grimlot-map --help")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
