"""Reads the public headers, and lists their contents as C++ macros for the checks that must cover all of them.

Usage: read_interface.py HEADER_FOLDER OUTPUT
"""

import pathlib
import re
import sys


def read_headers(folder):
    text = "".join(header.read_text() for header in sorted(pathlib.Path(folder).glob("*.h")))
    return re.sub(r"//.*", "", text)


def declarations(text, separator):
    """The (type, name) of each parameter or field. The type is the bare name, without qualifiers or stars."""
    for declaration in re.sub(r"\[.*?\]|\b(const|struct)\b", "", text).split(separator):
        words = re.findall(r"\w+", declaration)
        yield from ((words[0], name) for name in words[1:])


def functions(text):
    """The result type, name and parameters of each exported function, in the headers' order."""
    found = re.findall(r"^ZDX_API\s([^;(]*?)\s(\w+)\((.*?)\);", text, re.MULTILINE | re.DOTALL)
    return [(result, name, list(declarations(parameters, ","))) for result, name, parameters in found]


def records(text):
    found = re.findall(r"^typedef (?:struct|union) (\w+) \{(.*?)\}", text, re.MULTILINE | re.DOTALL)
    return [(name, list(declarations(fields, ";"))) for name, fields in found]


def enumerations(text):
    found = re.findall(r"^typedef \w+ (\w+);\s*enum \{(.*?)\}", text, re.MULTILINE | re.DOTALL)
    return [(name, re.findall(r"(\w+) =", values)) for name, values in found]


def macro(signature, entries):
    return " \\\n    ".join([f"#define {signature}", *entries]) + "\n"


def members(pairs):
    return " ".join(f"MEMBER({type_name}, {name})" for type_name, name in pairs)


def main(header_folder, output):
    text = read_headers(header_folder)
    macros = [
        macro("ZDX_FOR_EACH_FUNCTION(FUNCTION, MEMBER)",
              [f"FUNCTION({result}, {name}, {members(parameters)})" for result, name, parameters in functions(text)]),
        macro("ZDX_FOR_EACH_RECORD(RECORD, MEMBER)",
              [f"RECORD({name}, {members(fields)})" for name, fields in records(text)]),
        macro("ZDX_FOR_EACH_ENUMERATION(ENUMERATION)",
              [f"ENUMERATION({name}, {', '.join(values)})" for name, values in enumerations(text)]),
    ]
    pathlib.Path(output).write_text("\n".join(["// Made from the public headers.\n#pragma once\n", *macros]))


if __name__ == "__main__":
    main(*sys.argv[1:])
