#pragma once
// The store kind as the information page and `info` show it: "UNICODE PST", "ANSI PST", and
// "OST" in place of "PST" for an offline store. Empty for a kind code the engine never reports.

#include <string>

namespace runs {

std::string StoreKindText(int kindCode, bool offlineStore);

}  // namespace runs
