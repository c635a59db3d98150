// How the image class releases an image-kit bitmap without depending on the
// kit: the binding installs the kit's free function here when the kit is
// loaded; without a kit the handle is released by nobody (there can be none).
#pragma once

namespace imagekit_handle {
using FreeFunction = void (*)(void*);
void SetFreeFunction(FreeFunction fn);
void Free(void* handle);
}  // namespace imagekit_handle
