#include "runs/store_kind_text.h"

#include "store/contract.h"

namespace runs {

std::string StoreKindText(int kindCode, bool offlineStore) {
    const std::string file = offlineStore ? " OST" : " PST";
    if (kindCode == store::kStoreAnsi) return "ANSI" + file;
    if (kindCode == store::kStoreUnicode) return "UNICODE" + file;
    return {};
}

}  // namespace runs
