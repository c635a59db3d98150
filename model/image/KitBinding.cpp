// Loading the image kit with dlopen and binding its functions with dlsym.
#include "model/image/KitBinding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "model/image/ImageKitHandle.h"
#include "res/CutOutResources.h"

// The module handle: null until LoadIk5Libraries opens the module, and set back to null by
// FreeIk5Libraries after dlclose.
void* g_hImageKit = nullptr;
imagekit::FreeMemoryFn g_pfnIK5FreeMemory = nullptr;
imagekit::CreateImageFn g_pfnIK5CreateImage = nullptr;
imagekit::FileLoadFn g_pfnIK5FileLoad = nullptr;
imagekit::FileLoadMonitoredFn g_pfnIK5FileLoadMonitored = nullptr;
imagekit::JpegFileSaveFn g_pfnIK5JpegFileSave = nullptr;
imagekit::PngFileSaveFn g_pfnIK5PngFileSave = nullptr;
imagekit::BmpFileSaveFn g_pfnIK5BmpFileSave = nullptr;
imagekit::TiffFileSaveFn g_pfnIK5TiffFileSave = nullptr;
imagekit::KeptCopyPathFn g_pfnIK5KeptCopyPath = nullptr;

namespace {

template <typename Fn>
void Bind(Fn& pointer, const char* name) {
  // dlsym gives null for a name the module does not export, so a missing function leaves its
  // pointer null just as a missing module does.
  pointer = g_hImageKit ? reinterpret_cast<Fn>(dlsym(g_hImageKit, name)) : nullptr;
}

void ClearPointers() {
  g_pfnIK5FreeMemory = nullptr;
  g_pfnIK5CreateImage = nullptr;
  g_pfnIK5FileLoad = nullptr;
  g_pfnIK5FileLoadMonitored = nullptr;
  g_pfnIK5JpegFileSave = nullptr;
  g_pfnIK5PngFileSave = nullptr;
  g_pfnIK5BmpFileSave = nullptr;
  g_pfnIK5TiffFileSave = nullptr;
  g_pfnIK5KeptCopyPath = nullptr;
  // Also uninstalls the kit's free function, so no release goes through a function of an unloaded
  // module.
  imagekit_handle::SetFreeFunction(nullptr);
}

// What CQvImage::ReleaseDib calls; the kit's answer carries nothing to act on.
void FreeThroughKit(void* bitmap) {
  if (g_pfnIK5FreeMemory) g_pfnIK5FreeMemory(bitmap);
}

}  // namespace

std::string ImageKitFolder() {
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from its length n; the size less
  // one keeps n below the buffer. Example: /opt/app/bin/prog gives /opt/app/bin/../lib.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "../lib";
  std::string exe(buffer, static_cast<std::size_t>(n));
  const std::size_t slash = exe.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : exe.substr(0, slash);
  return folder + "/../lib";
}

void LoadIk5Libraries() { LoadIk5Libraries(ImageKitFolder()); }

void LoadIk5Libraries(const std::string& folder) {
  // Unloading first keeps a second load from leaking the old handle or mixing pointers from two
  // modules.
  FreeIk5Libraries();
  const std::string path = folder + "/" + kImageKitModuleName;
  // RTLD_NOW resolves the module's own references here, so an unresolvable one fails the load
  // rather than a later save; on failure every pointer stays null.
  g_hImageKit = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!g_hImageKit) return;
  Bind(g_pfnIK5FreeMemory, "IK5FreeMemory");
  Bind(g_pfnIK5CreateImage, "IK5CreateImage");
  Bind(g_pfnIK5FileLoad, "IK5FileLoad");
  Bind(g_pfnIK5FileLoadMonitored, "IK5FileLoadMonitored");
  Bind(g_pfnIK5JpegFileSave, "IK5JpegFileSave");
  Bind(g_pfnIK5PngFileSave, "IK5PngFileSave");
  Bind(g_pfnIK5BmpFileSave, "IK5BmpFileSave");
  Bind(g_pfnIK5TiffFileSave, "IK5TiffFileSave");
  Bind(g_pfnIK5KeptCopyPath, "IK5KeptCopyPath");
  if (g_pfnIK5FreeMemory) imagekit_handle::SetFreeFunction(FreeThroughKit);
}

std::string KitSaveFailedMessage() {
  const char* kept = g_pfnIK5KeptCopyPath ? g_pfnIK5KeptCopyPath() : nullptr;
  return res::cutout::SaveFailedMessage(kept ? kept : "");
}

void FreeIk5Libraries() {
  // The pointers are cleared before dlclose, so none is left pointing into the closed module.
  ClearPointers();
  if (g_hImageKit) {
    dlclose(g_hImageKit);
    g_hImageKit = nullptr;
  }
}
