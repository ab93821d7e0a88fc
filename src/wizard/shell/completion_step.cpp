/*
 * Keeps one callback for the whole program in a function-local static; setting another replaces
 * it, and an empty one is skipped.
 */
#include "wizard/shell/completion_step.h"

#include <utility>

namespace wizard {

namespace {
CompletionStep& Step() {
    static CompletionStep step;
    return step;
}
}  // namespace

void SetCompletionStep(CompletionStep step) {
    Step() = std::move(step);
}

void ShowCompletion(QWidget* owner, const runs::RunReport& report) {
    if (Step()) Step()(owner, report);
}

}  // namespace wizard
