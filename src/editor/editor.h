#pragma once
// The animation editor's state: its view switches, set at start-up and
// mirrored by the tool bar's toggle buttons.

extern bool ShowTrajectory;
extern bool EditKnots;
extern bool ShowKnotPath;
