#pragma once
// Held keys under the X window system.

// Asks the X server not to send a key release before each auto-repeated
// press to this program, so that a release always means the key went up.
// Qt tells a repeat's release from a real one only by finding the next press
// already in its queue, which a busy machine does not always deliver in time.
// Does nothing on other platforms (Wayland, offscreen) or without XKB.
void AskForDetectableAutoRepeat();
