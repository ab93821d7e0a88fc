#pragma once
// One read of every item of a run's selected folders before anything is copied: the walk of a
// dry run, and the first pass of the splits whose outputs depend on what every item says (one
// file per calendar year or month). Folders are walked as selected and their items by position,
// as the copy walks them, and what cannot be read is reported as the copy reports it: a folder
// whose items cannot be listed as stopped early, an item that cannot be read as not copied. The
// items are counted as selected.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runs/run_context.h"

namespace runs {

// Told of each item read: `selected` is its folder's place in the selection, `position` its
// place in the folder (from 1).
using ItemVisit = std::function<void(std::size_t selected, std::uint32_t position, const store::Item& item)>;

struct WalkedItems {
    std::vector<std::shared_ptr<store::Items>> folders;  // each selected folder's items; null when unlisted
    bool finished = false;                               // false when the page said stop
};

// Polls page.KeepRunning() before every folder and item, and shows the folders and items as the
// copy does (folder line and bar, item bar).
WalkedItems WalkSelectedItems(RunContext& run, const SelectedSource& source, const ItemVisit& visit);

}  // namespace runs
