// Texts some writers store with their terminating NUL: the contract shows, compares and finds
// them without it (store name, folder paths and names, folder classes, subjects, senders,
// message classes), while a copy keeps every value as it was stored, in either format.

#include <gtest/gtest.h>

#include "pst/ltp/table_context.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/property_tags.h"
#include "store/contract.h"
#include "support/scratch_folder.h"
#include "support/terminated_strings.h"

namespace {

using test_support::TerminatedBytes;
using test_support::TerminatedStrings;
namespace tag = pst::messaging::tag;

// Opens an existing file and passes no display name, password or encryption. The source is read
// through this helper in both tests.
std::unique_ptr<store::Session> Open(const std::string& path) {
    auto session = store::CreateSession();
    session->OpenPstFile(path, store::kOpenExisting, std::nullopt, std::nullopt, std::nullopt);
    return session;
}

TEST(TerminatedStrings, AreShownAndFoundWithoutTheNul) {
    // Each layout gets its own scratch folder and its own file, and the trace names the one that
    // failed.
    for (const bool unicode : {true, false}) {
        SCOPED_TRACE(unicode ? "unicode" : "ansi");
        const test_support::ScratchFolder scratch;
        const auto path = scratch.file("source.pst");
        test_support::WriteStoreWithTerminatedStrings(path, unicode);
        const auto session = Open(path);
        EXPECT_EQ(session->StoreList()->MainStore()->TopFolder()->FolderPath(), "\\\\Outlook");
        // The path is asked for as "inbox" but printed as "Inbox" below, so the lookup has to
        // ignore case as well as the stored NUL.
        const auto folder = session->FindFolderByPath("\\\\Outlook\\inbox");
        // ASSERT leaves the test here, because the checks that follow dereference the folder.
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->FolderName(), TerminatedStrings::kFolder);
        EXPECT_EQ(folder->FolderPath(), "\\\\Outlook\\Inbox");
        EXPECT_EQ(folder->DefaultMessageClass(), "IPM.Note");
        const auto item = folder->FolderItems()->At(1);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->ItemSubject(), TerminatedStrings::kSubject);
        EXPECT_EQ(item->MessageClass(), TerminatedStrings::kMessageClass);
        EXPECT_EQ(item->SenderName(), TerminatedStrings::kSenderName);
        EXPECT_EQ(item->SenderEmailAddress(), TerminatedStrings::kSenderAddress);
    }
}

// Through the contract, as a run copies: the message's values keep their NUL, and so does the
// subject of its row in the new folder's contents table (as PT_UNICODE there).
TEST(TerminatedStrings, ACopyKeepsThemAsStored) {
    // Two source layouts times two target formats make four copies, each in a scratch folder of
    // its own.
    for (const bool fromUnicode : {true, false}) {
        for (const int format : {store::kCreateUnicode, store::kCreateAnsi}) {
            SCOPED_TRACE(std::string(fromUnicode ? "unicode" : "ansi") + " into format " + std::to_string(format));
            const test_support::ScratchFolder scratch;
            const auto source = scratch.file("source.pst");
            test_support::WriteStoreWithTerminatedStrings(source, fromUnicode);
            const auto target = scratch.file("copy.pst");
            {
                // Reader, writer and the objects taken from them live in this block, so they are
                // gone before the target is opened again below to look at its raw values.
                const auto reader = Open(source);
                auto writer = store::CreateSession();
                writer->OpenPstFile(target, format, "Copy", std::nullopt, std::nullopt);
                const auto folder = reader->FindFolderByPath("\\\\Outlook\\Inbox");
                ASSERT_TRUE(folder);
                // No message class is passed here, so the class expected below cannot come from
                // this argument; it has to arrive with the copied values.
                const auto copy = writer->StoreList()->MainStore()->TopFolder()->FolderItems()->NewItem(std::nullopt);
                folder->FolderItems()->At(1)->CopyItemTo(*copy);
                // The order matters: values are copied into the new item, the item is saved, and
                // then the session is closed before the file is read back.
                copy->SaveItem();
                writer->CloseSession();
            }
            const auto written = pst::messaging::MessageStore::open(target);
            const auto top = written.ipmSubtree();
            // Exactly one message must be there, as front() below needs a non-empty list.
            ASSERT_EQ(top.messageIds().size(), 1u);
            const auto pc = written.message(top.messageIds().front()).properties();
            // The expected type follows the source and not the target: a Unicode source copied
            // into an ANSI file must still hold PT_UNICODE values, and an 8-bit source copied into
            // a Unicode file PT_STRING8.
            const pst::ltp::PropType stringType = fromUnicode ? pst::ltp::kPtUnicode : pst::ltp::kPtString8;
            // The first entry is written out as std::pair because the list's element type is
            // deduced from it; the bare braces after it are converted to that type.
            for (const auto& [id, text] : {std::pair{tag::kSubject, TerminatedStrings::kSubject},
                                           {tag::kMessageClass, TerminatedStrings::kMessageClass},
                                           {tag::kSenderName, TerminatedStrings::kSenderName},
                                           {tag::kSenderEmailAddress, TerminatedStrings::kSenderAddress}}) {
                const auto value = pc.get(id);
                ASSERT_TRUE(value) << std::hex << id;
                EXPECT_EQ(value->type, stringType) << std::hex << id;
                // Raw bytes are compared here, since the contract's getters hide the NUL and could
                // not show whether it was lost.
                EXPECT_EQ(value->bytes, TerminatedBytes(text, fromUnicode)) << std::hex << id;
            }
            // The contents table shares the folder's node index and differs in node type, so its
            // id is built from the top folder's.
            const auto contents = written.database()->node(pst::ndb::makeNid(pst::ndb::NidType::ContentsTable, pst::ndb::nidIndex(top.nid())));
            const auto row = pst::ltp::TableContext(contents).cell(0, tag::kSubject);
            ASSERT_TRUE(row);
            // The flag is true whatever the source was: a subject stored as 8-bit text in the
            // message is still expected as UTF-16 in the table row.
            EXPECT_EQ(row->bytes, TerminatedBytes(TerminatedStrings::kSubject, true));
        }
    }
}

}  // namespace
