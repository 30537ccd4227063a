#include "platform/guard.h"
