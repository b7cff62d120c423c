#include "app/Orvitel.h"
