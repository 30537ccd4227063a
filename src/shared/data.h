#pragma once
// The built-in phase library, in the text format of "phases.pos".
constexpr int PhaseTextLines = 292;
extern const char* const PhaseText[PhaseTextLines];
