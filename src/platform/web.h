#pragma once
// Showing a web page in the default browser.

// Nothing is reported when no handler can open the address.
void OpenAddress(const char* Address);
