#pragma once
// Writing a file whole or not at all: the settings file and the phase file
// are replaced only by a complete write, so a full disk or a file-size limit
// never leaves a cut file in place of the last good one.
#include <string>

// Replaces the regular file Name (or creates it) with exactly Bytes and tells
// whether it now holds them. A failure leaves the file as it was, or no file
// where there was none. Nothing is written over a FIFO, a device, a socket or
// a directory of that name, nor over a file without write permission (even
// for root). A symbolic link is followed, so it keeps pointing at the file.
// The bytes go to a new file beside it, which replaces it once they are safely
// on disk; only where the folder takes no new file is the file written in
// place, and a write refused there puts the old bytes back.
bool WriteWholeFile(const std::string& Name, const std::string& Bytes);

// A write beyond the process's file-size limit raises SIGXFSZ, which kills by
// default; ignored, the write fails like one on a full disk. The program calls
// this once, first thing at start-up.
void IgnoreFileSizeSignal();
