"""The symbols of the built static libraries as the link checks read them."""
import subprocess


def symbols(archive, which):
    """The mangled names nm lists for the archive: --defined-only or
    --undefined-only."""
    out = subprocess.run(["nm", which, "--format=posix", archive],
                         check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        # "<name> <type> [<value> <size>]"; member headers end with ":".
        parts = line.split()
        if len(parts) < 2 or line.endswith(":") or parts[0].endswith("]:"):
            continue
        names.add(parts[0])
    return names


def demangle(names):
    """{mangled: readable} for the names."""
    names = sorted(names)
    if not names:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True,
                         capture_output=True, text=True).stdout.splitlines()
    return dict(zip(names, out))
