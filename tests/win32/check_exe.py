#!/usr/bin/python3
"""Checks a cross-built orbiterra.exe without running it, reading the exe itself: a GUI program
of the expected kind for Windows XP SP3 and later, importing only the functions its list allows,
with Windows' protections on, and carrying the icon set, the manifest and the version
information in German.

  check_exe.py ORBITERRA_EXE i686|x86_64

The version and the copyright holder it expects are the project's (CMakeLists.txt, LICENSE);
the functions it allows are in xp-imports-ARCH.txt beside it, the DLLs in known-dlls.txt.
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

import pefile

exe, arch = sys.argv[1:3]
here = pathlib.Path(__file__).resolve().parent
top = here.parent.parent
version = re.search(r"project\(orbiterra VERSION ([0-9.]+)", (top / "CMakeLists.txt").read_text()).group(1)
holder = re.search(r"^Copyright \(c\) [0-9]+ (.+)$", (top / "LICENSE").read_text(), re.MULTILINE).group(1)
import_list = here / f"xp-imports-{arch}.txt"
results = []


def check(what, passed, detail=""):
    results.append(passed)
    print(f"{'ok' if passed else 'FAILED'}: {what}{f' ({detail})' if detail and not passed else ''}")


pe = pefile.PE(exe)
is64 = arch == "x86_64"
machine = pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64" if is64 else "IMAGE_FILE_MACHINE_I386"]
check(f"a {arch} program", pe.FILE_HEADER.Machine == machine)
check("a GUI program", pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])
# Windows refuses to start a program whose header asks for a newer Windows than itself.
oldest = (5, 2) if is64 else (5, 1)
asks = (pe.OPTIONAL_HEADER.MajorSubsystemVersion, pe.OPTIONAL_HEADER.MinorSubsystemVersion)
check(f"it asks for no Windows newer than {oldest[0]}.{oldest[1]}", asks <= oldest, f"asks for {asks}")

# Imports: only Windows' own DLLs, and only functions reviewed as present on the oldest Windows.
imports = {f"{entry.dll.decode().lower()}!{item.name.decode() if item.name else '#%d' % item.ordinal}"
           for entry in pe.DIRECTORY_ENTRY_IMPORT for item in entry.imports}
with open(import_list, encoding="utf-8") as listed:
    allowed = {line.strip() for line in listed if line.strip() and not line.startswith("#")}
# A DLL imported by name is looked for beside the program first, unless Windows always takes it
# from its own folder: only the DLLs listed in known-dlls.txt may be imported.
with open(here / "known-dlls.txt", encoding="utf-8") as listed:
    known_dlls = {line.strip() for line in listed if line.strip() and not line.startswith("#")}
unknown = sorted({name.split("!")[0] for name in imports} - known_dlls)
check("it imports only DLLs that Windows takes from its own folder", not unknown,
      "not in known-dlls.txt: " + ", ".join(unknown))
new = sorted(imports - allowed)
check(f"it imports only the {len(allowed)} functions reviewed for the oldest Windows", not new,
      "not in the list: " + ", ".join(new))

characteristics = pe.OPTIONAL_HEADER.DllCharacteristics
flags = {"ASLR": "IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE", "DEP": "IMAGE_DLLCHARACTERISTICS_NX_COMPAT",
         "terminal-server aware": "IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE"}
if is64:
    flags["high-entropy ASLR"] = "IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA"
for what, flag in flags.items():
    check(f"it is marked {what}", characteristics & pefile.DLL_CHARACTERISTICS[flag] != 0)
if not is64:
    check("it is large-address aware",
          pe.FILE_HEADER.Characteristics & pefile.IMAGE_CHARACTERISTICS["IMAGE_FILE_LARGE_ADDRESS_AWARE"] != 0)


# Resources: type -> [(name, language, bytes)].
def resources():
    found = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = pe.get_data(language.data.struct.OffsetToData, language.data.struct.Size)
                label = str(name.name) if name.name else name.id
                found.setdefault(kind.id, []).append((label, language.id, data))
    return found


stored = resources()
everything = [entry for entries in stored.values() for entry in entries]
german = 0x0407
check("every resource is German", everything and all(language == german for _, language, _ in everything),
      ", ".join(f"{name}: {language:#06x}" for name, language, _ in everything if language != german))

groups = {name: data for name, _, data in stored.get(pefile.RESOURCE_TYPE["RT_GROUP_ICON"], [])}
icon_sizes = set()
if "MAINICON" in groups:
    data = groups["MAINICON"]
    count = int.from_bytes(data[4:6], "little")
    icon_sizes = {(data[6 + 14 * i] or 256) for i in range(count)}
wanted_sizes = {16, 20, 24, 32, 40, 48, 50, 64, 256}
check("the icon MAINICON holds the globe at 16, 20, 24, 32, 40, 48, 50, 64 and 256 pixels",
      icon_sizes == wanted_sizes, f"has {sorted(icon_sizes)}")

manifests = stored.get(pefile.RESOURCE_TYPE["RT_MANIFEST"], [])
check("it carries one manifest", len(manifests) == 1)
manifest = ElementTree.fromstring(manifests[0][2]) if manifests else ElementTree.Element("none")


def manifest_values(tag, attribute=None):
    elements = [element for element in manifest.iter() if element.tag.endswith("}" + tag)]
    return [element.get(attribute) if attribute else (element.text or "").strip() for element in elements]


check("its manifest runs it as the invoker", manifest_values("requestedExecutionLevel", "level") == ["asInvoker"])
check("its manifest declares it not DPI-aware", manifest_values("dpiAware") == ["false"])
check("its manifest asks for version 6 of the common controls",
      "6.0.0.0" in manifest_values("assemblyIdentity", "version"))
supported = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}": "Vista", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "8", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "10 and 11"}
check("its manifest names Windows Vista, 7, 8, 8.1, 10 and 11 as supported",
      sorted(manifest_values("supportedOS", "Id")) == sorted(supported))
check("its manifest carries the program's version", f"{version}.0" in manifest_values("assemblyIdentity", "version"))

# Version information: the fixed numbers and the German strings.
numbers = [int(part) for part in version.split(".")] + [0]
fixed = pe.VS_FIXEDFILEINFO[0] if hasattr(pe, "VS_FIXEDFILEINFO") else None


def words(most, least):
    return [most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF]


check(f"its file version is {version}", fixed is not None and words(fixed.FileVersionMS, fixed.FileVersionLS) == numbers)
check(f"its product version is {version}",
      fixed is not None and words(fixed.ProductVersionMS, fixed.ProductVersionLS) == numbers)
strings = {}
translations = []
for info in getattr(pe, "FileInfo", []):
    for entry in info:
        for table in getattr(entry, "StringTable", []):
            strings[table.LangID.decode()] = {key.decode(): value.decode() for key, value in table.entries.items()}
        for var in getattr(entry, "Var", []):
            translations.append(var.entry.get(b"Translation"))
check("its strings are in German (040704B0)", [table.upper() for table in strings] == ["040704B0"],
      f"tables {list(strings)}")
check("its translation is German, Unicode", translations == ["0x0407 0x04b0"], f"{translations}")
text = next(iter(strings.values()), {})
expected = {"CompanyName": holder, "FileVersion": version, "ProductVersion": version, "ProductName": "Orbiterra",
            "InternalName": "orbiterra", "OriginalFilename": "orbiterra.exe"}
for key, value in expected.items():
    check(f"its {key} is {value}", text.get(key) == value, f"is {text.get(key)!r}")
check("its FileDescription says what it is", text.get("FileDescription", "").startswith("Orbiterra"))
check(f"its LegalCopyright names {holder}", holder in text.get("LegalCopyright", "")
      and "MIT" in text.get("LegalCopyright", ""))

print(f"{results.count(True)} passed, {results.count(False)} failed")
sys.exit(0 if all(results) else 1)
