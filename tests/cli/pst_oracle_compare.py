# Compares a converted PST file with its source through the independent readers: python3-pypff
# (folders, every property of every item and attachment, bodies, attachment bytes, embedded
# messages), pffexport (the exported tree, recipients included) and readpst (every exported
# message and attachment). Prints each difference; exits 1 when there is any.
# Usage: pst_oracle_compare.py SOURCE TARGET WORKDIR
import collections
import os
import re
import subprocess
import sys

import pypff

# What a store assigns itself: entry ids, search and record keys, sizes, row ids.
ASSIGNED = {0x0E08, 0x0E20, 0x0FF9, 0x0FFF, 0x300B, 0x3701, 0x67F2, 0x67F3, 0x0E33, 0x0E34,
            0x0E38, 0x0E30, 0x0E3C, 0x0E3D, 0x65E0, 0x65E2, 0x65E3, 0x0E21}
NAMED = 0x8000


def properties(item):
    fixed, named = {}, collections.Counter()
    for r in range(item.number_of_record_sets):
        record_set = item.get_record_set(r)
        for e in range(record_set.number_of_entries):
            entry = record_set.get_entry(e)
            if entry.entry_type in ASSIGNED:
                continue
            value = (entry.value_type, bytes(entry.data or b""))
            if entry.entry_type >= NAMED:
                named[value] += 1  # ids differ between stores; the values must not
            else:
                fixed[entry.entry_type] = value
    return fixed, named


def describe_item(item, depth=0):
    lines = []
    fixed, named = properties(item)
    for tag in sorted(fixed):
        value_type, data = fixed[tag]
        lines.append("%sprop %04x %04x %s" % ("  " * depth, tag, value_type, data.hex()))
    lines.append("%snamed %s" % ("  " * depth, sorted((t, d.hex()) for (t, d), n in named.items() for _ in range(n))))
    if isinstance(item, pypff.message):
        for body in ("plain_text_body", "html_body", "rtf_body"):
            try:
                value = getattr(item, body)
            except (IOError, OSError):
                value = None
            lines.append("%s%s %s" % ("  " * depth, body, (value or b"").hex()))
        for a in range(item.number_of_attachments):
            attachment = item.get_attachment(a)
            lines.append("%sattachment %d" % ("  " * depth, a))
            lines.extend(describe_item(attachment, depth + 1))
            embedded = properties(attachment)[0].get(0x3705) == (3, (5).to_bytes(4, "little"))
            if attachment.size and not embedded:  # an embedded message's node is laid out anew
                lines.append("%sdata %s" % ("  " * (depth + 1), attachment.read_buffer(attachment.size).hex()))
            for s in range(attachment.number_of_sub_items):
                lines.extend(describe_item(attachment.get_sub_item(s), depth + 2))
    return lines


def top_folder(pst):
    store = pst.get_message_store()
    for r in range(store.number_of_record_sets):
        record_set = store.get_record_set(r)
        for e in range(record_set.number_of_entries):
            entry = record_set.get_entry(e)
            if entry.entry_type == 0x35E0:
                nid = int.from_bytes(entry.data[20:24], "little")
    root = pst.get_root_folder()
    for i in range(root.number_of_sub_folders):
        if root.get_sub_folder(i).identifier == nid:
            return root.get_sub_folder(i)
    raise SystemExit("no IPM subtree")


def describe_message(folder, index):
    # libpff refuses an item holding a property of a type the format does not define: such an
    # item is compared by what libpff says of it, so that a store that keeps it as its source
    # has it reads the same, and one that loses it or breaks another item does not.
    try:
        return describe_item(folder.get_sub_message(index))
    except (IOError, OSError) as error:
        reason = re.search(r"unsupported value type: 0x[0-9a-f]+", str(error))
        return ["refused by libpff: %s" % (reason.group(0) if reason else error)]


def walk(folder, path, out):
    messages = [describe_message(folder, i) for i in range(folder.number_of_sub_messages)]
    out.append("FOLDER %s %d" % (path, len(messages)))
    for lines in sorted(messages):  # readers list a folder's messages in their own orders
        out.extend(lines)
    for i in range(folder.number_of_sub_folders):
        sub = folder.get_sub_folder(i)
        walk(sub, path + "\\" + (sub.name or ""), out)


def pypff_view(path):
    pst = pypff.file()
    pst.open(path)
    out = []
    walk(top_folder(pst), "", out)
    return out


def files_below(folder, normalise):
    found = {}
    for base, _, names in os.walk(folder):
        for name in names:
            with open(os.path.join(base, name), "rb") as f:
                found[os.path.relpath(os.path.join(base, name), folder)] = normalise(f.read())
    return found


def pffexport_view(path, work):
    os.makedirs(work)
    target = os.path.join(work, "export")
    subprocess.run(["pffexport", "-q", "-m", "items", "-t", target, path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # The visible tree only: the folders beside the top folder are not copied.
    tops = [d for d in os.listdir(target + ".export") if d.startswith("Top of")]
    files = files_below(os.path.join(target + ".export", tops[0]), lambda b: b) if tops else {}
    # pffexport numbers a folder's messages in its own order: each folder is compared as the
    # multiset of its messages, each message as all of its files.
    messages = collections.defaultdict(list)
    for name, data in files.items():
        parts = name.split(os.sep)
        at = next((i for i, p in enumerate(parts) if re.fullmatch(r"[A-Za-z]+\d{5}", p)), len(parts) - 1)
        key = (os.sep.join(parts[:at]), os.sep.join(parts[:at + 1]))
        messages[key].append((os.sep.join(parts[at + 1:]), data))
    by_folder = collections.defaultdict(collections.Counter)
    for (folder, _), content in messages.items():
        by_folder[folder][repr(sorted(content))] += 1
    return by_folder


def readpst_view(path, work):
    target = os.path.join(work, "readpst")
    os.makedirs(target)
    # One job: readpst otherwise forks workers whose buffered output may be written twice.
    subprocess.run(["readpst", "-q", "-j", "0", "-D", "-S", "-o", target, path], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Calendar stamps and MIME boundaries are made up anew on every run.
    volatile = (b"UID:", b"DTSTAMP:")
    boundary = re.compile(rb"iamunique-\d+_")

    def normalise(data):
        lines = (l for l in data.split(b"\n") if not l.startswith(volatile))
        return boundary.sub(b"iamunique-", b"\n".join(lines))
    # readpst numbers a folder's messages in its own order: compare each folder's contents.
    by_folder = collections.defaultdict(collections.Counter)
    for name, data in files_below(target, normalise).items():
        folder = os.path.dirname(name).split(os.sep, 1)[-1]
        by_folder[folder][data] += 1
    return by_folder


def main():
    source, converted, work = sys.argv[1:4]
    problems = []
    a, b = pypff_view(source), pypff_view(converted)
    if a != b:
        for i, (x, y) in enumerate(zip(a + [""] * len(b), b + [""] * len(a))):
            if x != y:
                problems.append("pypff line %d: %s | %s" % (i, x[:200], y[:200]))
                break
    ea = pffexport_view(source, os.path.join(work, "a"))
    eb = pffexport_view(converted, os.path.join(work, "b"))
    for folder in sorted(set(ea) | set(eb)):
        if ea.get(folder) != eb.get(folder):
            problems.append("pffexport differs in folder %s" % folder)
    # readpst does not always write the same files for the same store: an attachment named like
    # another may be left out or numbered otherwise from one run to the next. A folder counts as
    # differing only when no run over the converted store matches any run over the source.
    sources, converteds, differing = [], [], []
    for attempt in range(4):
        sources.append(readpst_view(source, os.path.join(work, "ra%d" % attempt)))
        converteds.append(readpst_view(converted, os.path.join(work, "rb%d" % attempt)))
        folders = sorted(set().union(*sources, *converteds))
        differing = [f for f in folders
                     if not any(ra.get(f) == rb.get(f) for ra in sources for rb in converteds)]
        if not differing:
            break
    problems.extend("readpst differs in folder %s" % folder for folder in differing)
    lspst = subprocess.run(["lspst", converted], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if lspst.returncode != 0 or b"Folder" not in lspst.stdout and a.count("FOLDER") > 1:
        problems.append("lspst: %s" % lspst.stdout[:200])
    for p in problems[:20]:
        print(p)
    print("%d items, %d differences" % (sum(1 for l in a if l.startswith("prop 001a")), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
