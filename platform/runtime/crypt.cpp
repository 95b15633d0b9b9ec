#include "platform/runtime/strfuncs.h"
