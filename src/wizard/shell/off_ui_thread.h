#pragma once
// Runs a piece of store work on a worker thread while the user-interface thread waits in a
// local event loop, so the window keeps painting and answering (busy flags turn clicks away)
// while a large source opens. Whatever the work throws is rethrown here.

#include <functional>

namespace wizard {

void RunOffUiThread(const std::function<void()>& work);

}  // namespace wizard
