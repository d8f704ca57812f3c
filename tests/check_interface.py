"""Checks that the library exports just what the public headers declare, and that the DLL needs only Windows.

Usage: check_interface.py OBJDUMP LIBRARY HEADER_FOLDER
"""

import re
import subprocess
import sys

from read_interface import functions, read_headers

# Part of every Windows installation. The graphics DLLs are not listed: the library is handed its devices.
WINDOWS_DLLS = {"advapi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "rpcrt4.dll", "user32.dll", "version.dll"}

# The one function with C++ linkage, as GCC and as Microsoft's compiler name it.
CPP_FUNCTION = "zdx_SetFunctionPointer"
GCC_NAME = "_Z22zdx_SetFunctionPointer15zdxFunctionTypePv"
MICROSOFT_NAME = "?zdx_SetFunctionPointer@@YA?AW4zdxResult@@W4zdxFunctionType@@PEAX@Z"


def main(objdump, library, header_folder):
    def find(option, pattern):
        dump = subprocess.run([objdump, option, library], check=True, capture_output=True, text=True).stdout
        return set(re.findall(pattern, dump, re.MULTILINE))

    declared = {name for _, name, _ in functions(read_headers(header_folder))} - {CPP_FUNCTION} | {GCC_NAME}
    problems = []
    if library.endswith(".dll"):
        declared.add(MICROSOFT_NAME)
        exported = find("--private-headers", r"^\t\[ *\d+\] (\S+)$")
        imported = {name.lower() for name in find("--private-headers", r"DLL Name: (\S+)$")}
        problems += [f"imports {name}, which is not part of Windows" for name in imported - WINDOWS_DLLS]
    else:
        exported = find("--dynamic-syms", r"^[0-9a-f]{16} (?!.*\*UND\*).* (\S+)$")

    problems += [f"exports {name}, which no header declares" for name in exported - declared]
    problems += [f"does not export {name}" for name in declared - exported]

    for problem in sorted(problems):
        print("The library", problem)
    print(f"{len(exported & declared)} of {len(declared)} declared names exported")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
