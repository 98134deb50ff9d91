"""cmake/layers.txt as the checks read it: the libraries bottom up, each with
its folders and what it may use, and what each may reach in turn; and the
libraries that build with widgets (cmake/Layers.cmake)."""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_layers():
    """({library: (folders, uses)}, [libraries bottom up]); uses is ["*"] for
    the windows library, which may use everything."""
    layers, order = {}, []
    with open(os.path.join(ROOT, "cmake", "layers.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            name, folders, uses = words[0], words[1:-1], words[-1]
            layers[name] = (folders, [] if uses == "-" else uses.split(","))
            order.append(name)
    return layers, order


def reach_of(layers, order):
    """{library: the libraries it may use}: itself and, transitively, what it names."""
    reach = {}
    for name in order:
        uses = layers[name][1]
        if uses == ["*"]:
            reach[name] = set(order)
            continue
        allowed = {name}
        for use in uses:
            allowed |= reach[use]
        reach[name] = allowed
    return reach


def read_window_reach():
    """[(file pattern, rule, [words])] of cmake/window-reach.txt: the window
    files that may include less than the windows library ("reaches": only the
    reach of the libraries or the folders named; "never": not these headers)."""
    rules = []
    with open(os.path.join(ROOT, "cmake", "window-reach.txt"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            if len(words) < 3 or words[1] not in ("reaches", "never"):
                raise ValueError(f"cmake/window-reach.txt:{number}: expected 'FILES reaches|never WORD...'")
            rules.append((words[0], words[1], words[2:]))
    return rules


def read_widget_libraries():
    """The libraries cmake/Layers.cmake builds with Qt Widgets
    (QUORVANE_WIDGET_LIBRARIES); every other one builds without."""
    with open(os.path.join(ROOT, "cmake", "Layers.cmake"), encoding="utf-8") as f:
        found = re.search(r"^set\(QUORVANE_WIDGET_LIBRARIES ([^)]*)\)", f.read(), re.M)
    if not found:
        raise ValueError("cmake/Layers.cmake: no set(QUORVANE_WIDGET_LIBRARIES ...)")
    return found.group(1).split()
