#pragma once
// Moved to localization/; this path keeps existing includes compiling.
#include "detectionapi/localization/LocalizedString.h"
