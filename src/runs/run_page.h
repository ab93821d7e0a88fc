#pragma once
// What a run asks of the page that started it. The wizard's run pages implement it (posting the
// progress to the user-interface thread without waiting, waiting only at the end) and so does the
// command line; the run itself never touches a widget.
//
// The calls follow the progress frame every run shares: the folder level (one line and a bar over
// the selected folders) and the item level (one line and a bar over the items of a folder).

#include <cstddef>
#include <cstdint>
#include <string>

#include "runs/run_report.h"

namespace runs {

class RunPage {
public:
    virtual ~RunPage() = default;

    // False once the user asked to stop; polled before every folder and item.
    virtual bool KeepRunning() = 0;

    // The copy loop starts over `folderCount` selected folders: both lines shown and cleared, the
    // item bar shown, the folder bar shown over the folders unless there is exactly one.
    virtual void StartFolders(std::size_t folderCount) = 0;
    // Folder `position` (from 1) starts: its line and, over several folders, the bar's position.
    virtual void StartFolder(std::size_t position, const std::string& line) = 0;

    // The item bar is set to run from 0 to `count`, at 0.
    virtual void StartItems(std::uint32_t count) = 0;
    virtual void ItemLine(const std::string& line) = 0;
    virtual void ItemPosition(std::uint32_t position) = 0;

    // The run ended (normally or after a stop): leave the running state, show what the run made
    // and return when the user has seen it.
    virtual void Finish(const RunReport& report) = 0;
    // The run could not start or go on at all (the source or the output could not be opened):
    // leave the running state and tell the user why.
    virtual void StoppedEarly(const std::string& message) = 0;
};

}  // namespace runs
