#include "run/items/Item.h"
