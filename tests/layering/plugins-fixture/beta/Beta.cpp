#include "Beta.h"
#include "linux/Reader.h"
#include "../alpha/Alpha.h"
#include "../../fixture/README.md"
