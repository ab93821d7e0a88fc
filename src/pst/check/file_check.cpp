#include "pst/check/file_check.h"

#include "pst/check/allocation_check.h"
#include "pst/check/btree_check.h"
#include "pst/check/content_check.h"
#include "pst/check/file_layout.h"
#include "pst/check/header_check.h"
#include "pst/check/node_tree_check.h"
#include "pst/check/required_nodes_check.h"
#include "pst/error.h"
#include "pst/ltp/property_context.h"
#include "pst/messaging/password_check.h"
#include "pst/ndb/file_reader.h"
#include "pst/ndb/node_database.h"

namespace pst::check {

namespace {

constexpr ltp::PropId kPidTagPstPassword = 0x67FF;

// The LTP layer reads through the engine's own node database, which finds blocks in the BBT the
// walks have read, rather than reading and caching its pages again, and keeps nothing for a copy. A file the engine refuses to
// open (a header that names more bytes than there are) keeps its NDB problems only.
std::shared_ptr<const ndb::NodeDatabase> openDatabase(const std::filesystem::path& path, const BlockTable& blocks) {
    try {
        return ndb::NodeDatabase::openForReading(path, [&blocks](ndb::Bid bid) -> std::optional<ndb::BlockEntry> {
            const auto* entry = blocks.find(bid);
            return entry ? std::optional(*entry) : std::nullopt;
        });
    } catch (const Error&) {
        return nullptr;  // the header check has said why
    }
}

// A wrong password says nothing about the file's structures: it is no problem of the report.
bool passwordWrong(const ndb::NodeDatabase& db, const std::string& password) {
    try {
        const ltp::PropertyContext store(db.node(ndb::kNidMessageStore));
        const auto value = store.get(kPidTagPstPassword);
        const auto expected = value ? static_cast<std::uint32_t>(value->asInt32()) : 0u;
        return expected != 0 && expected != messaging::passwordCheckValue(password);
    } catch (const Error&) {
        return false;  // a message store that cannot be read is reported by the content check
    }
}

CheckReport reportOf(const FileLayout* layout, Problems& problems) {
    CheckReport report;
    report.problems = problems.kept();
    report.errors = problems.errors();
    report.warnings = problems.warnings();
    if (layout) {
        report.headerRead = true;
        report.unicode = layout->unicode();
        report.pages = layout->pages.size();
        report.blocks = layout->blocks.size() + layout->unusableBlocks.size();
        report.nodes = layout->nodes.size();
    }
    return report;
}

}  // namespace

CheckReport checkFile(const std::filesystem::path& path, const CheckOptions& options) {
    const ndb::FileReader file(path);
    Problems problems(options.keepProblems);
    const auto header = checkHeader(file, problems);
    if (!header) return reportOf(nullptr, problems);
    // Its pages, blocks and maps are laid out otherwise; read as a PST it would look damaged.
    if (header->largePages) {
        throw Error(Status::Unsupported, "The check does not read offline stores with 4 KiB pages yet; info, senders, "
                                         "split and convert do.");
    }

    FileLayout layout{file, *header, problems, {}, {}, {}, {}, {}, 0};
    checkBTrees(layout);
    checkHeaderCounters(layout);
    checkNodeTrees(layout);
    checkAllocation(layout);
    bool wrongPassword = false;
    const auto db = openDatabase(path, layout.blocks);  // dropped before the layout
    checkRequiredNodes(db.get(), layout);
    if (db) {
        checkNodeContents(db, layout);
        wrongPassword = options.password && passwordWrong(*db, *options.password);
    }
    CheckReport report = reportOf(&layout, problems);
    report.passwordWrong = wrongPassword;
    return report;
}

}  // namespace pst::check
