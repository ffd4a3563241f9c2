#!/usr/bin/env python3
"""Generates the catalogue `S` with one `CatalogueXx` per language, and the per-screen text tables.

Input: one JSON file per language in the texts folder, "<code>.json":
  {"language": "<code>", "entries": {"<entryName>": <value>, ...}}
In en.json a plain text's value is its text and a message's value is
  {"text": "...{param}...", "params": {"<param>": "text" | "int", ...}}
(params in the builder's argument order); en.json also holds "constants",
values written into texts at generation time ({site}, {downloadUrl}, ...).
In the other files a value is the language's text with the same {params},
in the language's own order. "{{" and "}}" are literal braces.
A message whose count decides the wording names that int parameter in
"plural" and gives its English forms by plural category beside "text"
(the "other" form), e.g. "one": "{days} day". In the other files such an
entry's value is one text for every count, or an object of the language's
plural categories ("zero", "one", "two", "few", "many", "other"; "other"
required), each with the same {params}.

Fails (exit status 1) naming the entry and the language when a language
lacks an entry, leaves one untranslated (null), has one that en.json lacks,
or uses other placeholders than the English text. Prints a summary.

Per-screen text tables: one JSON file per table in the tables folder,
"<name>.json":
  {"fallback": ["en", ...], "texts": {"<code>": {"<key>": "text", ...}, ...}}
A lookup tries the current language, then the fallback languages in order,
then yields the key. Fails naming the table, key and language when a
language is not one of the application's, a fallback language is not in
the table, a language lacks a key of the first fallback language or has a
key it lacks, a text is not a text, or its placeholders differ. Writes
text_tables.h (one accessor `textTables::<name>()` per table, the name in
lowerCamelCase) and text_table_<name>.cpp.
"""

import argparse
import json
import os
import re
import sys

LANGUAGES = ["ar", "de", "en", "es", "fr", "id", "ja", "ko", "pt", "ru", "th", "vi", "zh"]
PARAM_TYPES = {"text": "const QString &", "int": "int "}
PLURAL_CATEGORIES = ["zero", "one", "two", "few", "many", "other"]
# The plural categories each language tells apart (CLDR cardinal rules for
# whole numbers); "other" is every count the others leave.
LANGUAGE_PLURALS = {
    "ar": ["zero", "one", "two", "few", "many", "other"], "de": ["one", "other"], "en": ["one", "other"],
    "es": ["one", "other"], "fr": ["one", "other"], "id": ["other"], "ja": ["other"], "ko": ["other"],
    "pt": ["one", "other"], "ru": ["one", "few", "many", "other"], "th": ["other"], "vi": ["other"],
    "zh": ["other"],
}
NAME_RE = re.compile(r"^[a-z][A-Za-z0-9]*$")
TOKEN_RE = re.compile(r"\{\{|\}\}|\{([A-Za-z][A-Za-z0-9]*)\}|[{}]")


class DataError(Exception):
    pass


def class_name(lang):
    return "Catalogue" + lang[0].upper() + lang[1:]


def parse_template(text, where):
    """Splits a text into literal pieces and placeholder names."""
    pieces = []  # ("lit", str) or ("param", name)
    literal = []
    pos = 0
    for m in TOKEN_RE.finditer(text):
        literal.append(text[pos:m.start()])
        tok = m.group(0)
        if tok == "{{":
            literal.append("{")
        elif tok == "}}":
            literal.append("}")
        elif m.group(1):
            if "".join(literal):
                pieces.append(("lit", "".join(literal)))
            literal = []
            pieces.append(("param", m.group(1)))
        else:
            raise DataError("%s: unmatched '%s' (write '%s%s' for a literal brace)" % (where, tok, tok, tok))
        pos = m.end()
    literal.append(text[pos:])
    if "".join(literal):
        pieces.append(("lit", "".join(literal)))
    return pieces


def resolve_constants(pieces, constants):
    out = []
    for kind, value in pieces:
        if kind == "param" and value in constants:
            out.append(("lit", constants[value]))
        else:
            out.append((kind, value))
    merged = []
    for kind, value in out:
        if merged and kind == "lit" and merged[-1][0] == "lit":
            merged[-1] = ("lit", merged[-1][1] + value)
        else:
            merged.append((kind, value))
    return merged


def load(path, lang):
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f, object_pairs_hook=check_duplicates(lang))
    except FileNotFoundError:
        raise DataError("language %s: file %s is missing" % (lang, path))
    except json.JSONDecodeError as e:
        raise DataError("language %s: %s is not valid JSON: %s" % (lang, path, e))
    if doc.get("language") != lang:
        raise DataError("language %s: %s declares language %r" % (lang, path, doc.get("language")))
    if not isinstance(doc.get("entries"), dict):
        raise DataError("language %s: %s has no \"entries\" object" % (lang, path))
    return doc


def check_duplicates(lang, what="entry %s, language %s: defined twice"):
    def hook(pairs):
        seen = {}
        for key, value in pairs:
            if key in seen:
                raise DataError(what % (key, lang))
            seen[key] = value
        return seen
    return hook


def read_catalogue(texts_dir):
    en = load(os.path.join(texts_dir, "en.json"), "en")
    constants = en.get("constants", {})
    entries = []  # dicts: name, params [(name, type)], texts {lang: pieces}
    for name, value in en["entries"].items():
        if not NAME_RE.match(name):
            raise DataError("entry %s, language en: the name is not lowerCamelCase" % name)
        if isinstance(value, str):
            text, params = value, []
        elif isinstance(value, dict) and isinstance(value.get("text"), str) and isinstance(value.get("params"), dict):
            text = value["text"]
            params = list(value["params"].items())
            for pname, ptype in params:
                if ptype not in PARAM_TYPES:
                    raise DataError("entry %s, language en: parameter %s has type %r (text or int)" % (name, pname, ptype))
                if pname in constants:
                    raise DataError("entry %s, language en: parameter %s is also a constant" % (name, pname))
        else:
            raise DataError("entry %s, language en: expected a text or {\"text\", \"params\"}" % name)
        forms = {"other": text}
        plural = value.get("plural") if isinstance(value, dict) else None
        if plural is not None:
            if dict(params).get(plural) != "int":
                raise DataError("entry %s, language en: plural %r is not an int parameter" % (name, plural))
            for key, form in value.items():
                if key in ("text", "params", "plural"):
                    continue
                if key not in LANGUAGE_PLURALS["en"] or key == "other" or not isinstance(form, str):
                    raise DataError("entry %s, language en: %r is not an English plural form" % (name, key))
                forms[key] = form
        declared = {p for p, _ in params}
        texts = {}
        for category, form in forms.items():
            where = "entry %s, language en" % name
            pieces = resolve_constants(parse_template(form, where), constants)
            used = {v for k, v in pieces if k == "param"}
            if used != declared:
                raise DataError("%s: placeholders {%s} differ from the declared parameters {%s}"
                                % (where, ", ".join(sorted(used)), ", ".join(sorted(declared))))
            texts[category] = pieces
        entries.append({"name": name, "params": params, "plural": plural, "texts": {"en": texts["other"]},
                        "forms": {"en": texts}})

    by_name = {e["name"]: e for e in entries}
    for lang in LANGUAGES:
        if lang == "en":
            continue
        doc = load(os.path.join(texts_dir, lang + ".json"), lang)
        for name in doc["entries"]:
            if name not in by_name:
                raise DataError("entry %s, language %s: not in the English file" % (name, lang))
        for entry in entries:
            name = entry["name"]
            if name not in doc["entries"]:
                raise DataError("entry %s, language %s: missing" % (name, lang))
            value = doc["entries"][name]
            if value is None:
                raise DataError("entry %s, language %s: untranslated" % (name, lang))
            where = "entry %s, language %s" % (name, lang)
            if isinstance(value, dict) and entry["plural"] is not None:
                for key in value:
                    if key not in LANGUAGE_PLURALS[lang]:
                        raise DataError("%s: %r is not a plural category of the language" % (where, key))
                if not isinstance(value.get("other"), str):
                    raise DataError("%s: the plural forms lack \"other\"" % where)
                forms = value
            elif isinstance(value, str):
                forms = {"other": value}
            else:
                raise DataError("%s: expected a text or null" % where)
            english = sorted({v for k, v in entry["texts"]["en"] if k == "param"})
            texts = {}
            for category, form in forms.items():
                if not isinstance(form, str):
                    raise DataError("%s: plural form %s is not a text" % (where, category))
                pieces = resolve_constants(parse_template(form, where), constants)
                used = sorted({v for k, v in pieces if k == "param"})
                if used != english:
                    raise DataError("%s: placeholders {%s} differ from the English ones {%s}"
                                    % (where, ", ".join(used), ", ".join(english)))
                texts[category] = pieces
            entry["texts"][lang] = texts["other"]
            entry["forms"][lang] = texts
    return entries


def cpp_string(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "?":
            out.append("\\?")  # never part of a trigraph
        elif code < 0x20 or code == 0x7F or ch in "\u200e\u200f\u00a0\u202f\u2028\u2029\ufeff":
            out.append("\\u%04X" % code)
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def utf16_len(text):
    return len(text.encode("utf-16-le")) // 2


def signature(entry, qualified=None):
    args = ", ".join("%s%s" % (PARAM_TYPES[t], p) for p, t in entry["params"])
    name = entry["name"] if qualified is None else qualified + "::" + entry["name"]
    if entry["params"]:
        return "QString %s(%s) const" % (name, args)
    return "const QString &%s() const" % name


HEADER_NOTE = "// Generated by app/l10n/generate_catalogue.py from app/l10n/texts/*.json; do not edit.\n"


def write(path, content):
    with open(path, "w", encoding="utf-8") as f:
        f.write(content)


def interface_header(entries):
    lines = [HEADER_NOTE, "#pragma once\n\n#include <QString>\n\n#include \"app/l10n/catalogue_loader.h\"\n\n",
             "// The catalogue: one accessor per fixed text (a constant QString built from\n",
             "// static data: returning it or copying it allocates nothing) and one builder\n",
             "// per message. Each language is one Catalogue<Xx>; instances are immutable.\n",
             "class S {\npublic:\n    virtual ~S() = default;\n    S(const S &) = delete;\n    S &operator=(const S &) = delete;\n\n",
             "    // The catalogue's language code (\"vi\", \"en\", ...).\n",
             "    const QString &localeCode() const { return m_localeCode; }\n\n",
             "    // The loader of the catalogue (supported locales, loading).\n",
             "    static const CatalogueLoader delegate;\n\n"]
    for e in entries:
        lines.append("    virtual %s = 0;\n" % signature(e))
    lines.append("\nprotected:\n    explicit S(QString localeCode) : m_localeCode(std::move(localeCode)) {}\n\n")
    lines.append("private:\n    const QString m_localeCode;\n};\n")
    return "".join(lines)


def catalogue_header(lang, entries):
    cls = class_name(lang)
    lines = [HEADER_NOTE, "#pragma once\n\n#include \"app/l10n/s.h\"\n\n",
             "class %s final : public S {\npublic:\n    explicit %s(QString localeCode) : S(std::move(localeCode)) {}\n\n" % (cls, cls)]
    for e in entries:
        lines.append("    %s override;\n" % signature(e))
    lines.append("};\n")
    return "".join(lines)


def builder_body(entry, pieces):
    types = dict(entry["params"])
    out = []
    reserve = [str(sum(utf16_len(v) for k, v in pieces if k == "lit"))]
    for kind, value in pieces:
        if kind == "param":
            reserve.append("%s.size()" % value if types[value] == "text" else "kMaxIntDigits")
    out.append("    QString text;\n")
    out.append("    text.reserve(%s);\n" % " + ".join(reserve))
    for kind, value in pieces:
        if kind == "lit":
            out.append("    text += QStringView(u%s);\n" % cpp_string(value))
        elif types[value] == "int":
            out.append("    appendDecimal(text, %s);\n" % value)
        else:
            out.append("    text += %s;\n" % value)
    out.append("    return text;\n")
    return "".join(out)


def plural_body(entry, lang):
    forms = entry["forms"][lang]
    out = ["    switch (pluralCategory(u\"%s\", %s)) {\n" % (lang, entry["plural"])]
    for category in PLURAL_CATEGORIES:
        if category == "other" or category not in forms:
            continue
        out.append("    case PluralCategory::%s: {\n" % category)
        out.append("".join("    " + line + "\n" for line in builder_body(entry, forms[category]).splitlines()))
        out.append("    }\n")
    out.append("    default:\n        break;\n    }\n")
    out.append(builder_body(entry, forms["other"]))
    return "".join(out)


def catalogue_source(lang, entries):
    cls = class_name(lang)
    lines = [HEADER_NOTE, "#include \"app/l10n/catalogue_%s.h\"\n\n#include \"app/l10n/message_text.h\"\n\n" % lang]
    for e in entries:
        pieces = e["texts"][lang]
        lines.append("%s\n{\n" % signature(e, cls))
        if e["params"] and len(e["forms"][lang]) > 1:
            lines.append(plural_body(e, lang))
        elif e["params"]:
            lines.append(builder_body(e, pieces))
        else:
            text = "".join(v for _, v in pieces)
            lines.append("    static const QString text = QStringLiteral(%s);\n    return text;\n" % cpp_string(text))
        lines.append("}\n\n")
    return "".join(lines)


TABLE_NAME_RE = re.compile(r"^[a-z][a-z0-9]*(_[a-z0-9]+)*$")


def accessor_name(stem):
    head, *rest = stem.split("_")
    return head + "".join(part[0].upper() + part[1:] for part in rest)


def placeholders(pieces):
    return sorted({v for k, v in pieces if k == "param"})


def read_table(path, stem):
    where = "table %s" % stem
    try:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f, object_pairs_hook=check_duplicates(stem, "key %s in table %s: defined twice"))
    except json.JSONDecodeError as e:
        raise DataError("%s: %s is not valid JSON: %s" % (where, path, e))
    fallback = doc.get("fallback")
    texts = doc.get("texts")
    if not isinstance(fallback, list) or not fallback or not all(isinstance(f, str) for f in fallback):
        raise DataError("%s: \"fallback\" must be a list of language codes" % where)
    if not isinstance(texts, dict) or not texts:
        raise DataError("%s: no \"texts\" object" % where)
    for lang in list(texts) + fallback:
        if lang not in LANGUAGES:
            raise DataError("%s, language %s: not a language of the application (%s)" % (where, lang, " ".join(LANGUAGES)))
    for lang in fallback:
        if lang not in texts:
            raise DataError("%s: fallback language %s has no texts" % (where, lang))
    base = fallback[0]
    if not isinstance(texts[base], dict) or not texts[base]:
        raise DataError("%s, language %s: expected an object of texts" % (where, base))
    keys = list(texts[base])
    parsed = {}
    for lang, entries in texts.items():
        if not isinstance(entries, dict):
            raise DataError("%s, language %s: expected an object of texts" % (where, lang))
        for key in entries:
            if key not in texts[base]:
                raise DataError("%s, key %s, language %s: not in the %s texts" % (where, key, lang, base))
        parsed[lang] = []
        for key in keys:
            at = "%s, key %s, language %s" % (where, key, lang)
            if key not in entries:
                raise DataError("%s: missing" % at)
            value = entries[key]
            if value is None:
                raise DataError("%s: untranslated" % at)
            if not isinstance(value, str):
                raise DataError("%s: expected a text" % at)
            parsed[lang].append(parse_template(value, at))
    for lang in texts:
        for key, pieces, base_pieces in zip(keys, parsed[lang], parsed[base]):
            if placeholders(pieces) != placeholders(base_pieces):
                raise DataError("%s, key %s, language %s: placeholders {%s} differ from the %s ones {%s}"
                                % (where, key, lang, ", ".join(placeholders(pieces)), base,
                                   ", ".join(placeholders(base_pieces))))
    return {"stem": stem, "name": accessor_name(stem), "fallback": fallback, "keys": keys,
            "texts": [(lang, [template_text(p) for p in parsed[lang]]) for lang in texts]}


def template_text(pieces):
    """The text as the lookup fills it: placeholders as {name}, literal braces single."""
    return "".join(v if k == "lit" else "{%s}" % v for k, v in pieces)


def read_tables(tables_dir):
    tables = []
    for file in sorted(os.listdir(tables_dir)):
        if not file.endswith(".json"):
            continue
        stem = file[:-len(".json")]
        if not TABLE_NAME_RE.match(stem):
            raise DataError("table %s: the file name is not lower_snake_case" % stem)
        tables.append(read_table(os.path.join(tables_dir, file), stem))
    if not tables:
        raise DataError("no table in %s" % tables_dir)
    return tables


TABLES_NOTE = "// Generated by app/l10n/generate_catalogue.py from app/l10n/tables/*.json; do not edit.\n"


def tables_header(tables):
    lines = [TABLES_NOTE, "#pragma once\n\n#include \"app/l10n/text_table.h\"\n\n#include <QList>\n\n",
             "// The per-screen text tables, one per data file.\nnamespace textTables {\n\n"]
    for t in tables:
        chain = ", then ".join('"%s"' % f for f in t["fallback"])
        lines.append("// tables/%s.json: the current language, then %s, then the key.\n" % (t["stem"], chain))
        lines.append("const TextTable &%s();\n" % t["name"])
    lines.append("\n// Every table, in the order of their file names.\nconst QList<const TextTable *> &all();\n\n")
    lines.append("} // namespace textTables\n")
    return "".join(lines)


def q(text):
    return "QStringLiteral(%s)" % cpp_string(text)


def table_source(t):
    lines = [TABLES_NOTE, "#include \"app/l10n/text_tables.h\"\n\n"]
    lines.append("const TextTable &textTables::%s()\n{\n    static const TextTable table(\n" % t["name"])
    lines.append("        %s, {%s},\n" % (q(t["stem"]), ", ".join(q(f) for f in t["fallback"])))
    lines.append("        {\n")
    for key in t["keys"]:
        lines.append("            %s,\n" % q(key))
    lines.append("        },\n        {\n")
    for lang, texts in t["texts"]:
        lines.append("            {%s,\n             {\n" % q(lang))
        for text in texts:
            lines.append("                 %s,\n" % q(text))
        lines.append("             }},\n")
    lines.append("        });\n    return table;\n}\n")
    return "".join(lines)


def tables_index(tables):
    lines = [TABLES_NOTE, "#include \"app/l10n/text_tables.h\"\n\n",
             "const QList<const TextTable *> &textTables::all()\n{\n    static const QList<const TextTable *> tables{\n"]
    for t in tables:
        lines.append("        &%s(),\n" % t["name"])
    lines.append("    };\n    return tables;\n}\n")
    return "".join(lines)


def write_tables(tables, out):
    os.makedirs(out, exist_ok=True)
    write(os.path.join(out, "text_tables.h"), tables_header(tables))
    write(os.path.join(out, "text_tables.cpp"), tables_index(tables))
    for t in tables:
        write(os.path.join(out, "text_table_%s.cpp" % t["stem"]), table_source(t))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--texts", help="folder of the catalogue's <code>.json files")
    parser.add_argument("--tables", help="folder of the per-screen tables' <name>.json files")
    parser.add_argument("--out", help="folder for the generated files; omit to only check")
    args = parser.parse_args()
    if not args.texts and not args.tables:
        parser.error("give --texts, --tables or both")
    if args.tables:
        try:
            tables = read_tables(args.tables)
        except DataError as e:
            print("text table error: %s" % e, file=sys.stderr)
            return 1
        if args.out:
            write_tables(tables, args.out)
        print("text tables: %d tables, %d texts, every language complete"
              % (len(tables), sum(len(t["keys"]) * len(t["texts"]) for t in tables)))
    if not args.texts:
        return 0
    try:
        entries = read_catalogue(args.texts)
    except DataError as e:
        print("catalogue error: %s" % e, file=sys.stderr)
        return 1
    if args.out:
        os.makedirs(args.out, exist_ok=True)
        write(os.path.join(args.out, "s.h"), interface_header(entries))
        for lang in LANGUAGES:
            write(os.path.join(args.out, "catalogue_%s.h" % lang), catalogue_header(lang, entries))
            write(os.path.join(args.out, "catalogue_%s.cpp" % lang), catalogue_source(lang, entries))
    messages = sum(1 for e in entries if e["params"])
    print("catalogue: %d entries (%d texts, %d messages), 13 languages" % (len(entries), len(entries) - messages, messages))
    print("catalogue: every language complete, none untranslated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
