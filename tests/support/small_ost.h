#pragma once
// A small offline store (OST) with 512-byte pages, as older Outlook versions keep them: written
// by the engine's own writer, then given an OST's content type, the check value 0xFFFFFFFF in
// PidTagPstPassword and no IPM subtree entry id, so that only the OST rules find its mail. Its
// display name is empty. Its folders:
//
//   root -> Root - Mailbox -> IPM_SUBTREE -> Inbox (2 items of aspose-source.pst's Inbox)
//                                         -> Inbox (1 item: a namesake, as synchronised stores have)
//                                         -> Sent Items (the items of aspose-source.pst's Sent Items)
//        -> Top of Personal Folders (1 item, outside IPM_SUBTREE: never part of the mail)

#include <string>

namespace test_support {

inline constexpr int kSmallOstMailItems = 3 + 6;  // the two Inboxes and Sent Items

// Writes the store at `path` (which must not exist); returns `path`.
std::string MakeSmallOst(const std::string& path);

}  // namespace test_support
