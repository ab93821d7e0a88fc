#pragma once
// The step that ends every run: it shows what the run wrote and what failed, and returns when
// the user has closed it. The run pages call it without knowing the dialog behind it; the
// wizard's composition names that dialog (wizard/composition.cpp), so that no step includes
// another.

#include <functional>

#include "runs/run_report.h"

class QWidget;

namespace wizard {

using CompletionStep = std::function<void(QWidget* owner, const runs::RunReport& report)>;

void SetCompletionStep(CompletionStep step);
// Shows the completion step modally, owned by `owner`; nothing when none was set.
void ShowCompletion(QWidget* owner, const runs::RunReport& report);

}  // namespace wizard
