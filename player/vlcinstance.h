// The one libvlc instance of the program. libvlc takes seconds to start (it looks through all its
// plug-ins), so it is made on a worker thread as soon as the program starts, and windows that
// play media are made once it is there: the UI thread never waits for it.
#pragma once

struct libvlc_instance_t;

// Starts making the instance on a worker thread (once; later calls do nothing).
void StartVlcInBackground();
// True once the instance has been made, or has failed to be made.
bool IsVlcStarted();
// Loads libvlc's video decoder plug-in ahead, on a worker thread once the instance is there: the
// first film then does not wait the second it takes to load the decoding libraries. Call it when
// the main window is on the screen (loading holds the dynamic loader's lock).
void PreloadVlcDecoders();
// The instance with a reference of the caller's own (libvlc_release it), or null when libvlc
// cannot start. Waits for the worker when it is still at work; makes it here when nobody
// started it.
libvlc_instance_t* AcquireVlcInstance();
