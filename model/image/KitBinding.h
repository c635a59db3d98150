// The binding of the image kit: the kit is a module in the program's own
// library folder, loaded once at start-up with each of its functions bound by
// name. A missing module or function leaves its pointer null, and every file
// operation that needs it then fails as if the kit had refused.
#pragma once

#include <string>

#include "imagekit/ImageKit.h"

// The loaded module, or nullptr.
extern void* g_hImageKit;

// One pointer per bound function, null until bound.
extern imagekit::FreeMemoryFn g_pfnIK5FreeMemory;
extern imagekit::CreateImageFn g_pfnIK5CreateImage;
extern imagekit::FileLoadFn g_pfnIK5FileLoad;
// The kit's load with a monitor between rows, which keeps the window alive
// and lets the user stop a long decode; loads without it when null.
extern imagekit::FileLoadMonitoredFn g_pfnIK5FileLoadMonitored;
extern imagekit::JpegFileSaveFn g_pfnIK5JpegFileSave;
extern imagekit::PngFileSaveFn g_pfnIK5PngFileSave;
extern imagekit::BmpFileSaveFn g_pfnIK5BmpFileSave;
extern imagekit::TiffFileSaveFn g_pfnIK5TiffFileSave;
// Where the kit's last save kept the old content it could not put back;
// null in a kit that cannot tell.
extern imagekit::KeptCopyPathFn g_pfnIK5KeptCopyPath;

// File name of the kit module.
inline constexpr const char* kImageKitModuleName = "libzimagekit.so";

// The program's library folder: "../lib" beside the running executable.
std::string ImageKitFolder();

// Loads the kit from ImageKitFolder() (or the given folder) and binds its
// functions; nothing is reported. A kit loaded before is unloaded first.
void LoadIk5Libraries();
void LoadIk5Libraries(const std::string& folder);

// The message for a save through the kit that just failed: the usual one,
// and where that save kept the old content of the file it could not put
// back, a second line giving the copy's path.
std::string KitSaveFailedMessage();

// Unloads the kit and clears every pointer, so nothing can call into the
// unloaded module; bitmaps still held by images are then left unreleased.
void FreeIk5Libraries();
