// A library under a vendor library's file name that exports none of its entry points.
#include "detectionapi/Export.h"

extern "C" DETECTIONAPI_PLUGIN_EXPORT int FakeWithoutEntries()
{
    return 0;
}
