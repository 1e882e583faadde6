#include "run/items/ItemPatternEntry.h"
