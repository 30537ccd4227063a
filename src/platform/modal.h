#pragma once
// Showing a dialog modally, the way the program's dialogs are shown.
class QDialog;

// Runs the dialog modally and returns its result. Afterwards the window it
// belongs to takes the focus back and is activated: without a window manager,
// and under some, nobody else hands it back when the dialog closes.
int ExecModal(QDialog& Dialog);
