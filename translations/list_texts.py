#!/usr/bin/env python3
"""Lists every text of the interface for the translation tools.

Reads src/resources/texts.h (each `std::string_view` constant, its literals joined as the
compiler joins them) and templates.h (whose controls name texts of texts.h and may hold no
text of their own), and writes one C++ header with every text once, in texts.h's order:

  {"kIdle", QT_TRANSLATE_NOOP("Vantok", "ﾚﾃﾞｨ"), texts::kIdle},

lupdate reads the QT_TRANSLATE_NOOP entries into the .ts file; the translation test
compiles the same header, so it walks exactly the texts that lupdate saw and checks each
listed literal against the constant itself.

  list_texts.py TEXTS_H TEMPLATES_H OUTPUT_H
"""

import re
import sys

CONTEXT = "Vantok"

# One C++ string literal without prefix: the text between the quotes, escapes kept as written.
LITERAL = r'"((?:[^"\\\n]|\\.)*)"'
DECLARATION = re.compile(
    r"inline\s+constexpr\s+std::string_view\s+(k\w+)\s*=\s*((?:" + LITERAL + r"\s*)+);")
ANY_TEXT_DECLARATION = re.compile(r"std::string_view\s+(k\w+)\s*=")
# Only these escapes appear in the texts; anything else would need a real C++ lexer.
ESCAPES = re.compile(r"\\(.)")
ALLOWED_ESCAPES = set('nt"\\')


def fail(message):
    sys.exit("list_texts.py: " + message)


def strip_comments(source):
    """The source without its comments, which may hold quotes ("{N}" the step)."""
    kept = []
    i = 0
    while i < len(source):
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = len(source) if i < 0 else i
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            i = len(source) if end < 0 else end + 2
        elif source[i] == '"':
            match = re.compile(LITERAL).match(source, i)
            if not match:
                fail("a string literal does not end on its line")
            kept.append(match.group(0))
            i = match.end()
        else:
            kept.append(source[i])
            i += 1
    return "".join(kept)


def read_texts(path):
    with open(path, encoding="utf-8") as f:
        source = strip_comments(f.read())
    texts = []
    for match in DECLARATION.finditer(source):
        name = match.group(1)
        body = "".join(re.findall(LITERAL, match.group(2)))
        for escape in ESCAPES.findall(body):
            if escape not in ALLOWED_ESCAPES:
                fail(f"{name}: the escape \\{escape} is not read here")
        texts.append((name, body))
    declared = ANY_TEXT_DECLARATION.findall(source)
    listed = [name for name, _ in texts]
    if declared != listed:
        missed = sorted(set(declared) - set(listed))
        fail(f"{path}: cannot read the text of {', '.join(missed) or 'a constant'}")
    return texts


def check_templates(path, names):
    with open(path, encoding="utf-8") as f:
        source = strip_comments(f.read())
    source = re.sub(r"(?m)^\s*#\s*include[^\n]*", "", source)
    for literal in re.findall(LITERAL, source):
        if literal:
            fail(f'{path}: the text "{literal}" belongs in texts.h, where it is translated')
    for name in re.findall(r"texts::(k\w+)", source):
        if name not in names:
            fail(f"{path}: texts::{name} is not a text of texts.h")


def main():
    if len(sys.argv) != 4:
        fail("usage: list_texts.py TEXTS_H TEMPLATES_H OUTPUT_H")
    texts_h, templates_h, output_h = sys.argv[1:]
    texts = read_texts(texts_h)
    check_templates(templates_h, {name for name, _ in texts})

    lines = [
        "// Made by translations/list_texts.py from src/resources/texts.h and templates.h; do",
        "// not edit. Every text of the interface, for lupdate and for the translation test.",
        "#pragma once",
        "",
        "#include <string_view>",
        "",
        '#include "resources/texts.h"',
        "",
        "#ifndef QT_TRANSLATE_NOOP",
        "#define QT_TRANSLATE_NOOP(context, text) text",
        "#endif",
        "",
        "namespace vantok::text_list {",
        "",
        "// The context of every text in the translation files.",
        f'inline constexpr char kContext[] = "{CONTEXT}";',
        "",
        "struct ListedText {",
        "  std::string_view name;    // the constant in texts.h",
        "  std::string_view listed;  // the text as lupdate reads it",
        "  std::string_view text;    // the constant itself",
        "};",
        "",
        "inline constexpr ListedText kTexts[] = {",
    ]
    for name, body in texts:
        lines.append(f"    //: {name}")
        lines.append(f'    {{"{name}", QT_TRANSLATE_NOOP("{CONTEXT}", "{body}"), texts::{name}}},')
    lines += ["};", "", "}  // namespace vantok::text_list", ""]
    text = "\n".join(lines)

    # Rewritten only when it changes, so that nothing that includes it is built again.
    try:
        with open(output_h, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(output_h, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
