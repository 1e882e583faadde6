#include "run/items/ItemSprint.h"
