// The validator's own connection to the X server. The editor checks make
// their host windows on it and the object ledger asks the X-Resource
// extension its questions through it, so that the ledger can tell this one
// connection of the process apart from the module's.
//
// Opened on first use and kept until the process ends (the ledger may be
// asked at any time, and a connection that came and went between two counts
// would blur them). The main thread only.
#pragma once

#include <X11/Xlib.h>

// Null when there is no X display to connect to.
Display* validatorDisplay();

// An id from the validator connection's own range (0 without one): the
// X-Resource extension's client whose base matches it under the client's
// mask is the validator.
XID validatorResourceId();
