// The folders and items of a store's mail as the npm package pst-extractor reads them, in the
// shape of `pypff_items.py --summary`: one line per folder below the top folder (FOLDER, path
// below the top folder, item count) and per item (ITEM, its folder's path, message class,
// subject, sender address, delivery time in Unix seconds, attachment count), tab-separated,
// absent values as "-". The top folder is "IPM_SUBTREE" of the mailbox root ("Root - Mailbox",
// or the root folder itself when it has none), where offline stores keep the user's mail.
// Usage: node pst_extractor_items.js NODE_MODULES STORE
'use strict';
const path = require('path');
const { PSTFile } = require(path.resolve(process.argv[2], 'pst-extractor'));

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

function printItems(list, folderPath) {
  for (const item of list) {
    const delivered = item.messageDeliveryTime;
    line(['ITEM', folderPath, item.messageClass, item.subject, item.senderEmailAddress,
      delivered ? Math.floor(delivered.getTime() / 1000) : null, item.numberOfAttachments]);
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

const store = new PSTFile(process.argv[3]);
const root = store.getRootFolder();
const top = child(child(root, 'Root - Mailbox') || root, 'IPM_SUBTREE');
if (!top) {
  console.error('no IPM_SUBTREE folder below the mailbox root');
  process.exit(1);
}
printItems(items(top), '');
walk(top, '');
