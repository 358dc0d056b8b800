#!/usr/bin/env python3
"""Rules of the code base that the compiler cannot see. Exits 1 listing every breach.

- Every game class with class-wide fields has a reset() that names each field (unless the
  field's line says "// kept by reset: why"), and the one reset of class-wide state calls it.
- platform/ knows nothing of the game: no include of a game folder, scenes/ or app/.
- Only the runner and tests apply a pending scene load; game code asks with loadScene.
"""
import pathlib
import re
import sys

GAME = ["state", "mission", "deathmatch", "menu", "ads", "aircombat", "periphery"]
RESET_ALL = "state/ClassWideState.cpp"

CLASS = re.compile(r"^\s*(?:class|struct)\s+(\w+)\b[^;]*$")
FIELD = re.compile(r"^\s*static\s+(?:inline\s+)?(?!constexpr\b|const\b)"
                   r"[\w:<>,\s\*&]+?[\s\*&](\w+)\s*(?:=[^;]*|\{[^;]*\})?;")


def class_fields(header):
    """(class, field) for each mutable static data member declared in the header."""
    found, current, depth, class_depth = [], None, 0, {}
    for line in header.read_text().splitlines():
        m = CLASS.match(line)
        if m and "{" in line or (m and not line.rstrip().endswith(";")):
            current = m.group(1)
            class_depth[depth] = current
        f = FIELD.match(line)
        kept = "// kept by reset:" in line  # content, not run state; the comment says why
        if f and current and not kept and "(" not in line.split("=")[0]:
            found.append((current, f.group(1)))
        depth += line.count("{") - line.count("}")
        for d in [d for d in class_depth if d >= depth]:
            del class_depth[d]
        current = class_depth[max(class_depth)] if class_depth else None
    return found


def reset_body(root, cls, header):
    """The text of cls::reset(), inline in its header or in a source file of the game."""
    texts = [header.read_text()]
    texts += [p.read_text() for d in GAME if (root / d).is_dir() for p in (root / d).rglob("*.cpp")]
    for text in texts:
        for pattern in (rf"void\s+{cls}::reset\(\)\s*\{{", r"static\s+void\s+reset\(\)\s*\{"):
            for m in re.finditer(pattern, text):
                if pattern.startswith("static") and text is not texts[0]:
                    continue
                if pattern.startswith("static"):
                    # the inline body must sit inside this class
                    before = text[: m.start()]
                    owners = re.findall(r"(?:class|struct)\s+(\w+)\b[^;{]*\{", before)
                    if not owners or owners[-1] != cls:
                        continue
                depth, i = 0, m.end() - 1
                while i < len(text):
                    depth += {"{": 1, "}": -1}.get(text[i], 0)
                    if depth == 0:
                        return text[m.end(): i]
                    i += 1
    return None


def main(root):
    root = pathlib.Path(root)
    errors = []
    reset_all = (root / RESET_ALL).read_text() if (root / RESET_ALL).exists() else ""
    for d in GAME:
        for header in sorted((root / d).rglob("*.h")) if (root / d).is_dir() else []:
            fields = class_fields(header)
            for cls in sorted({c for c, _ in fields}):
                rel = header.relative_to(root)
                if not re.search(rf"\b{cls}::reset\(\);", reset_all):
                    errors.append(f"{rel}: {cls} has class-wide fields but {RESET_ALL} "
                                  f"does not call {cls}::reset()")
                body = reset_body(root, cls, header)
                if body is None:
                    errors.append(f"{rel}: {cls} has class-wide fields and no reset()")
                    continue
                for c, field in fields:
                    if c == cls and not re.search(rf"\b{field}\b", body):
                        errors.append(f"{rel}: {cls}::reset() leaves {field} as it was")

    include = re.compile(r'#include\s+"(' + "|".join(GAME + ["scenes", "app"]) + r')/')
    for p in sorted((root / "platform").rglob("*")):
        if p.suffix in (".h", ".cpp"):
            for n, line in enumerate(p.read_text().splitlines(), 1):
                if include.search(line):
                    errors.append(f"{p.relative_to(root)}:{n}: platform/ includes game code")

    for d in GAME + ["scenes", "platform/kits"]:
        for p in sorted((root / d).rglob("*")) if (root / d).is_dir() else []:
            if p.suffix in (".h", ".cpp") and "applyPendingLoad" in p.read_text():
                errors.append(f"{p.relative_to(root)}: game code applies a scene load itself; "
                              "ask with loadScene")

    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent))
