#!/usr/bin/env python3
"""Checks the resources of the built orvitel.exe: a group icon with its 16 and
32 pixel images, a version whose numbers are the project's, and a manifest
that asks for common controls 6, per-monitor DPI awareness, the invoker's
rights and names every Windows from Vista to 11.
    resources_check.py WINDRES EXE VERSION
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

VISTA_TO_11 = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def block(rc, header):
    """The lines between BEGIN and the matching END after a header line."""
    start = rc.find(header)
    if start < 0:
        return None
    lines, depth = [], 0
    for line in rc[start:].splitlines()[1:]:
        word = line.strip()
        if word == "BEGIN":
            depth += 1
            if depth == 1:
                continue
        elif word == "END":
            depth -= 1
            if depth == 0:
                return lines
        lines.append(line)
    return lines


def rc_string(lines):
    """The text of a block of quoted rc strings."""
    text = ""
    for line in lines:
        line = line.strip()
        if line.startswith('"') and line.endswith('"'):
            text += line[1:-1].replace('""', '"').replace("\\n", "\n").replace("\\t", "\t")
    return text


def main():
    windres, exe, version = sys.argv[1:4]
    read = subprocess.run([windres, "-J", "coff", "-i", exe, "-O", "rc"], capture_output=True,
                          text=True)
    if read.returncode != 0:
        print("FAIL: no resources could be read:", read.stderr.strip())
        return 1
    rc = read.stdout

    icons = block(rc, "1 14 /* RT_GROUP_ICON */")
    check(icons is not None, "group icon 1")
    sizes = sorted(int(m.group(1), 8) for m in re.finditer(r'"\\(\d{3})\\\1', "\n".join(icons or [])))
    check(sizes == [16, 32], f"icon images of 16 and 32 pixels, found {sizes}")

    commas = ", ".join(version.split(".") + ["0"] * (4 - len(version.split("."))))
    check(f"FILEVERSION {commas}" in rc, f"FILEVERSION {commas}")
    check(f"PRODUCTVERSION {commas}" in rc, f"PRODUCTVERSION {commas}")
    for name, value in [("FileVersion", version), ("ProductVersion", version),
                        ("ProductName", "Orvitel"), ("OriginalFilename", "orvitel.exe")]:
        check(f'VALUE "{name}", "{value}"' in rc, f"{name} {value}")
    check(re.search(r'VALUE "FileDescription", "[^"]+"', rc) is not None, "a file description")

    manifest = block(rc, "1 24 /* RT_MANIFEST */")
    check(manifest is not None, "manifest 1")
    root = ET.fromstring(rc_string(manifest or []).encode("utf-8"))
    asm = "{urn:schemas-microsoft-com:asm.v1}"
    asm3 = "{urn:schemas-microsoft-com:asm.v3}"
    compat = "{urn:schemas-microsoft-com:compatibility.v1}"
    identity = root.find(asm + "assemblyIdentity")
    check(identity is not None and identity.get("version") == ".".join(commas.split(", ")),
          "the assembly's version")
    controls = [d.attrib for d in root.iter(asm + "assemblyIdentity")
                if d.get("name") == "Microsoft.Windows.Common-Controls"]
    check(len(controls) == 1 and controls[0].get("version") == "6.0.0.0", "common controls 6")
    level = root.find(f".//{asm3}requestedExecutionLevel")
    check(level is not None and level.get("level") == "asInvoker", "asInvoker")
    supported = {e.get("Id").lower() for e in root.iter(compat + "supportedOS")}
    check(supported == VISTA_TO_11, f"supported systems Vista to 11, found {sorted(supported)}")
    aware = root.find(".//{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware")
    check(aware is not None and aware.text.strip().lower() == "true/pm", "dpiAware true/pm")
    awareness = root.find(".//{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness")
    check(awareness is not None and
          [w.strip() for w in awareness.text.split(",")] == ["PerMonitorV2", "PerMonitor"],
          "dpiAwareness PerMonitorV2, PerMonitor")

    for failure in failures:
        print("FAIL: missing or wrong:", failure)
    if not failures:
        print("ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
