#pragma once
// Where a window opens. Qt would centre a dialog over its parent itself, but it guesses the
// frame of a frameless or not yet framed window (a fixed 10 by 40 pixels), so every placement
// here is made explicitly.

class QWidget;

namespace wizard {

// Centres `window` on its owner's window, or on the owner's screen (the primary screen when
// there is no owner) when the owner is null or hidden.
void CentreOn(QWidget& window, const QWidget* owner);

// Puts `window` where `previous` stands: a page takes the place of the page before it.
void TakePlaceOf(QWidget& window, const QWidget& previous);

}  // namespace wizard
