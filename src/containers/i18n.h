#pragma once
// Message lookup: every text the user reads goes through the catalogue of the domain "zib".
#include <libintl.h>

#define _(message) gettext(message)
