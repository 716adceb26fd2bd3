#include "Beta.h"
#include "Keys.h"
#include "common/Keys.h"

#include "detectionapi/core/Exception.h"

#include <vector>
