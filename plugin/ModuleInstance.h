// The module's own instance handle (an HINSTANCE on Windows), stored by the
// module-load hook. The toolkit names its window class after it and finds the
// module's resources and edit fields through it. Null where the platform has
// no such handle.
#pragma once

extern void* moduleInstance;
