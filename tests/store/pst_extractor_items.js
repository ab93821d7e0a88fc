// The folders and items of a store's mail as the npm package pst-extractor reads them, in the
// shape of `pypff_items.py --summary`: one line per folder below the top folder (FOLDER, path
// below the top folder, item count) and per item (ITEM, its folder's path, message class,
// subject, sender address, delivery time in Unix seconds, attachment count), tab-separated,
// absent values as "-". The top folder is the one the message store names as its IPM subtree
// (PidTagIpmSubTreeEntryId) when it is a subfolder of the root, else "IPM_SUBTREE" of the
// mailbox root ("Root - Mailbox", or the root folder itself), where offline stores keep the mail.
// With --details, each item's ITEM line is followed by what else of it pst-extractor reads: its
// bodies (BODY: SHA-1 of the text, HTML and RTF bodies), its recipients (RECIPIENT: name,
// address, type) and its attachments (ATTACHMENT: file name, attach method, and the size and
// SHA-1 of the data of one attached by value), each after the item's folder path and subject.
// (pst-extractor 1.12.0 opens no embedded message of an attachment: it gives none.)
// Usage: node pst_extractor_items.js NODE_MODULES STORE [--details]
'use strict';
const crypto = require('crypto');
const path = require('path');
const modules = process.argv[2];
const details = process.argv.includes('--details');
const { PSTFile } = require(path.resolve(modules, 'pst-extractor'));

// pst-extractor 1.12.0 compares the keys of ANSI B-tree branch pages with `>` on Long objects,
// that is as decimal strings, so in an ANSI file whose node B-tree has more than one level it
// misses nodes: Outlook's own ANSI files fail so (pstsdk-test_ansi.pst finds no name-to-id map).
// A numeric valueOf mends that comparison and changes nothing else it reads.
const Long = require(path.resolve(modules, 'long'));
Long.prototype.valueOf = function valueOf() { return this.toNumber(); };

function escape(value) {
  if (value === null || value === undefined) return '-';
  return String(value).replace(/\\/g, '\\\\').replace(/\t/g, '\\t').replace(/\n/g, '\\n').replace(/\r/g, '\\r');
}

function line(fields) {
  console.log(fields.map(escape).join('\t'));
}

function child(folder, name) {
  return folder.getSubFolders().find((sub) => sub.displayName === name);
}

// The count is the folder's PidTagContentCount as pst-extractor reports it. The items it lists may
// be fewer: in files with 4 KiB pages it reads only as many rows of a contents table as fit in
// 8176 bytes (24 of the 160 rows of the sample's holiday calendar, which are all in one block).
function items(folder) {
  const found = [];
  folder.moveChildCursorTo(0);
  for (let item = folder.getNextChild(); item; item = folder.getNextChild()) found.push(item);
  return found;
}

function sha1(bytes) {
  return bytes ? crypto.createHash('sha1').update(bytes).digest('hex') : null;
}

const ATTACH_BY_VALUE = 1;

function attachmentData(attachment) {
  const stream = attachment.attachMethod === ATTACH_BY_VALUE ? attachment.fileInputStream : null;
  if (!stream) return null;
  const bytes = Buffer.alloc(stream.length.toNumber());
  stream.readCompletely(bytes);
  return bytes;
}

function printDetails(item, folderPath) {
  const about = [folderPath, item.subject];
  line(['BODY', ...about, sha1(item.body), sha1(item.bodyHTML), sha1(item.bodyRTF)]);
  for (let i = 0; i < item.numberOfRecipients; i++) {
    const recipient = item.getRecipient(i);
    line(['RECIPIENT', ...about, recipient.displayName, recipient.emailAddress, recipient.recipientType]);
  }
  for (let i = 0; i < item.numberOfAttachments; i++) {
    const attachment = item.getAttachment(i);
    const data = attachmentData(attachment);
    line(['ATTACHMENT', ...about, attachment.longFilename || attachment.filename, attachment.attachMethod,
      data ? data.length : null, sha1(data)]);
  }
}

function printItems(list, folderPath) {
  for (const item of list) {
    const delivered = item.messageDeliveryTime;
    // pst-extractor reads an absent text as '': that is shown as absent, as libpff shows it.
    line(['ITEM', folderPath, item.messageClass, item.subject, item.senderEmailAddress || null,
      delivered ? Math.floor(delivered.getTime() / 1000) : null, item.numberOfAttachments]);
    if (details) printDetails(item, folderPath);
  }
}

function walk(folder, folderPath) {
  for (const sub of folder.getSubFolders()) {
    const subPath = folderPath + '\\' + sub.displayName;
    line(['FOLDER', subPath, sub.contentCount]);
    printItems(items(sub), subPath);
    walk(sub, subPath);
  }
}

const PID_TAG_IPM_SUB_TREE_ENTRY_ID = 0x35e0;

// A PST keeps its IPM subtree right below the root folder.
function topFolder(store) {
  const root = store.getRootFolder();
  const entryId = store.getMessageStore().getBinaryItem(PID_TAG_IPM_SUB_TREE_ENTRY_ID);
  const nid = entryId && entryId.length >= 24 ? entryId.readUInt32LE(20) : null;
  const named = root.getSubFolders().find((folder) => Long.fromValue(folder.descriptorNodeId).toNumber() === nid);
  return named || child(child(root, 'Root - Mailbox') || root, 'IPM_SUBTREE');
}

const top = topFolder(new PSTFile(process.argv[3]));
if (!top) {
  console.error('no top folder: neither the store\'s IPM subtree nor IPM_SUBTREE below the mailbox root');
  process.exit(1);
}
printItems(items(top), '');
walk(top, '');
