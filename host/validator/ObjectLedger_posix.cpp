#include "ObjectLedger.h"

// Linux modules have no import table to patch here: nothing is counted.
ObjectLedger* ObjectLedger::attach(void*) { return nullptr; }

ObjectCounts ObjectLedger::counts() const { return ObjectCounts(); }
