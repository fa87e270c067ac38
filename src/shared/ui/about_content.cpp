#include "shared/ui/about_content.h"
