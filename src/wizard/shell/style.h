#pragma once
// The calm blue look every window shares (resources/quoravel.qss).

class QApplication;

namespace wizard {

void ApplyQuoravelStyle(QApplication& application);

}  // namespace wizard
