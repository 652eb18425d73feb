#include "ValidatorDisplay_x11.h"

namespace {

struct OwnConnection {
  Display* display = nullptr;
  // An id from the connection's own range: any resource of this client
  // matches it under the client's mask.
  XID sample = 0;
  bool tried = false;
};

OwnConnection& own() {
  static OwnConnection connection;
  return connection;
}

}  // namespace

Display* validatorDisplay() {
  OwnConnection& connection = own();
  if (!connection.tried) {
    connection.tried = true;
    connection.display = XOpenDisplay(nullptr);
    if (connection.display) connection.sample = XAllocID(connection.display);
  }
  return connection.display;
}

XID validatorResourceId() {
  validatorDisplay();
  return own().sample;
}
