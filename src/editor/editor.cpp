#include "editor/editor.h"

bool ShowTrajectory = false;
bool EditKnots = false;
bool ShowKnotPath = false;
