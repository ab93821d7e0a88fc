# One line per item below the top folder (the IPM subtree), as libpff reads it: folder path
# below the top folder, subject, sender name, sender address, delivery time, fallback date,
# size, read, sent. Absent values print as "-".
# With --summary, the shape pst_extractor_items.js prints for offline stores: a line per folder
# below the top folder (FOLDER, path, item count) and per item (ITEM, its folder's path, message
# class, subject, sender address as PidTagSenderEmailAddress, delivery time in Unix seconds,
# attachment count).
# Usage: pypff_items.py [--summary] STORE
import sys

import pypff


def properties(item):
    found = {}
    for r in range(item.number_of_record_sets):
        record_set = item.get_record_set(r)
        for e in range(record_set.number_of_entries):
            entry = record_set.get_entry(e)
            found.setdefault(entry.entry_type, (entry.value_type, entry.data))
    return found


def text(props, tag):
    value_type, data = props.get(tag, (None, None))
    if data is None:
        return None
    if value_type == 0x1F:
        return data.decode("utf-16-le").rstrip("\x00")
    if value_type == 0x1E:
        return data.decode("cp1252").rstrip("\x00")
    return None


def integer(props, tag):
    _, data = props.get(tag, (None, None))
    return None if data is None else int.from_bytes(data, "little", signed=True)


def escape(value):
    if value is None:
        return "-"
    return str(value).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def walk(folder, path):
    for i in range(folder.number_of_sub_messages):
        message = folder.get_sub_message(i)
        props = properties(message)
        address = text(props, 0x5D01) or text(props, 0x0C1F) or ""
        fallback = integer(props, 0x0039)
        if fallback is None:
            fallback = integer(props, 0x3007)
        flags = integer(props, 0x0E07) or 0
        print("\t".join(escape(v) for v in [
            path, message.subject or "", message.sender_name or "", address,
            integer(props, 0x0E06), fallback, integer(props, 0x0E08),
            "read" if flags & 0x01 else "unread", "unsent" if flags & 0x08 else "sent"]))
    for i in range(folder.number_of_sub_folders):
        sub = folder.get_sub_folder(i)
        walk(sub, path + "\\" + (sub.name or ""))


FILETIME_UNIX_SECONDS = 11644473600


def summary_items(folder, path):
    for i in range(folder.number_of_sub_messages):
        message = folder.get_sub_message(i)
        props = properties(message)
        delivered = integer(props, 0x0E06)
        print("\t".join(escape(v) for v in [
            "ITEM", path, text(props, 0x001A), message.subject or "", text(props, 0x0C1F),
            None if delivered is None else delivered // 10_000_000 - FILETIME_UNIX_SECONDS,
            message.number_of_attachments]))


def summary_walk(folder, path):
    for i in range(folder.number_of_sub_folders):
        sub = folder.get_sub_folder(i)
        sub_path = path + "\\" + (sub.name or "")
        print("\t".join(escape(v) for v in ["FOLDER", sub_path, sub.number_of_sub_messages]))
        summary_items(sub, sub_path)
        summary_walk(sub, sub_path)


def summary(top):
    summary_items(top, "")
    summary_walk(top, "")


pst = pypff.file()
pst.open(sys.argv[-1])
entry_id = properties(pst.get_message_store())[0x35E0][1]
top_nid = int.from_bytes(entry_id[20:24], "little")
root = pst.get_root_folder()
for i in range(root.number_of_sub_folders):
    top = root.get_sub_folder(i)
    if top.identifier != top_nid:
        continue
    if "--summary" in sys.argv[1:-1]:
        summary(top)
    else:
        walk(top, "")
