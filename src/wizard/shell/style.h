#pragma once
// The calm blue look every window shares (resources/quoravel.qss).

class QApplication;

void ApplyQuoravelStyle(QApplication& application);
