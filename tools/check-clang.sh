#!/usr/bin/env bash
# Checks that every C++ source of the project (libraries, program, tests,
# benchmarks and fuzz targets) compiles with clang, with the flags of the
# fuzz build (tests/fuzz/run.sh), syntax and semantics only: a construct
# that GCC takes and clang refuses, or on which clang crashes, fails here
# at once instead of first in the fuzz build. Warnings are not errors here;
# the GCC build keeps the project warning-free.
#
# Usage: tools/check-clang.sh [jobs]   (default: every processor)
# The compile commands come from a configure of their own with clang
# ($LISKAVOR_CLANG_CHECK_BUILD, default build-clang-check); nothing is
# built but the generated sources. Prints the diagnostics of every file
# that fails and exits 1 when there is one.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="${1:-$(nproc)}"
build="${LISKAVOR_CLANG_CHECK_BUILD:-$root/build-clang-check}"

# The fuzz build's flags (tests/fuzz/run.sh), with the tests and the
# benchmarks configured too so that their sources are checked as well.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLISKAVOR_TESTS=ON -DLISKAVOR_BENCH=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >"$build/configure.log" 2>&1 || {
  cat "$build/configure.log" >&2
  echo "check-clang: the configure with clang failed" >&2
  exit 1
}

/usr/bin/python3 - "$build" "$jobs" <<'PY'
import concurrent.futures, json, os, shlex, subprocess, sys

build, jobs = sys.argv[1], int(sys.argv[2])
commands = json.load(open(os.path.join(build, "compile_commands.json")))

def syntax_only(entry):
    """The entry's compile command, checking only: no object, no depfile."""
    words = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    kept, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif word not in ("-c", "-MD", "-MMD"):
            kept.append(word)
    return kept + ["-fsyntax-only"]

# The same file may be compiled for several targets with the same flags.
entries = list({(e["file"], e.get("command", "")): e for e in commands}.values())

# Sources made by the build (the compiled-in menu description) are made
# first; they are cheap.
generated = [os.path.relpath(e["file"], build) for e in entries
             if e["file"].startswith(build + os.sep) and not os.path.exists(e["file"])]
if generated:
    subprocess.run(["cmake", "--build", build, "--target"] + generated, check=True, stdout=subprocess.DEVNULL)

# Most of a file's time goes to the standard headers (and GoogleTest's in
# a test), the same for every file: they are parsed once into precompiled
# headers, one for every file and one more for the tests. A file that
# fails with its precompiled header is checked again without it, so a
# header that does not fit a file's flags can cost time but never a false
# failure.
standard = sorted({line.split("<")[1].split(">")[0]
                   for e in entries if e["file"].endswith((".cpp", ".h")) and os.path.exists(e["file"])
                   for line in open(e["file"], errors="replace")
                   if line.startswith("#include <") and "." not in line and "/" not in line})

def kind_of(entry):
    return "test" if f"{os.sep}tests{os.sep}" in entry["file"] else "std"

def header_flags(kind):
    """The flags of a file of KIND without the file, and with only the
    macros that every file of KIND defines."""
    group = [e for e in entries if kind_of(e) == kind]
    defines = [{w for w in syntax_only(e) if w.startswith("-D")} for e in group]
    common = set.intersection(*defines)
    return [w for w in syntax_only(group[0])
            if w not in (group[0]["file"], "-fsyntax-only") and (not w.startswith("-D") or w in common)]

headers = {
    "std": "".join("#include <%s>\n" % h for h in standard),
    "test": '#include "%s"\n#include <gtest/gtest.h>\n' % os.path.join(build, "pch-std.h"),
}
pch = {}
for kind, text in headers.items():
    header = os.path.join(build, "pch-%s.h" % kind)
    with open(header, "w") as f:
        f.write(text)
    run = subprocess.run(header_flags(kind) + ["-x", "c++-header", header, "-o", header + ".pch"],
                         cwd=build, capture_output=True, text=True)
    if run.returncode == 0:
        pch[kind] = header + ".pch"

def check(entry):
    command = syntax_only(entry)
    kind = kind_of(entry)
    if kind in pch:
        run = subprocess.run(command[:1] + ["-include-pch", pch[kind]] + command[1:],
                             cwd=entry["directory"], capture_output=True, text=True)
        if run.returncode == 0:
            return entry["file"], 0, "", False
    run = subprocess.run(command, cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], run.returncode, run.stderr, True

failed, plain = [], 0
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for name, code, errors, again in pool.map(check, entries):
        plain += again
        if code != 0:
            failed.append(name)
            sys.stderr.write(errors)
if plain:
    print("check-clang: %d sources checked without the precompiled headers" % plain)
if failed:
    sys.stderr.write("check-clang: %d of %d sources do not compile with clang:\n  %s\n"
                     % (len(failed), len(entries), "\n  ".join(sorted(failed))))
    sys.exit(1)
print("check-clang: %d sources compile with clang" % len(entries))
PY
