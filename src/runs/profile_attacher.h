#pragma once
// Adds finished outputs to the mail profile the user chose, in a profile session of its own that
// is logged on at the first output and closed with the object. Nothing happens when no profile
// was chosen (or its name is empty). A failure to log on or to attach is reported for the output
// it concerns and never ends the run: the outputs themselves are complete.

#include <memory>

#include "runs/output_naming.h"
#include "runs/run_context.h"

namespace runs {

class ProfileAttacher {
public:
    explicit ProfileAttacher(RunContext& run) : m_run(run) {}
    ~ProfileAttacher();
    ProfileAttacher(const ProfileAttacher&) = delete;
    ProfileAttacher& operator=(const ProfileAttacher&) = delete;

    // Attaches an output that was closed sound.
    void Attach(const OutputName& output);

private:
    void LogOn();

    RunContext& m_run;
    std::unique_ptr<store::Session> m_session;
    std::string m_logOnFailure;
};

}  // namespace runs
