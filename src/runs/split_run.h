#pragma once
// The frame every split run shares, from the output folder to the end: the time-stamped output
// folder under the destination, the source opened in a session of its own, the mode's worker,
// the outputs attached to a mail profile when asked, and the page told how the run ended.
//
// A run that cannot start or go on at all (no session, the source or the output cannot be
// opened, the output folder cannot be created) ends with page.StoppedEarly and the engine's
// description; every other run ends with page.Finish and a report of what it made and of what
// could not be copied. Nothing escapes as an exception. Outputs stay on disk whatever happens;
// only outputs that were closed sound are listed.

#include <ctime>
#include <string>

#include "runs/run_page.h"
#include "runs/session_factory.h"
#include "runs/split_request.h"

namespace runs {

struct ModeNames {
    const char* folderPrefix;
    const char* baseName;
};

// The output folder prefix and the output base name of a split mode.
ModeNames NamesOf(SplitMode mode);

// Runs `request` on the calling thread; `started` names the output folder.
void RunSplit(RunPage& page, const SplitRequest& request, const SessionFactory& createSession,
              std::time_t started);

}  // namespace runs
