/*
 * Defines the shared state object, whose members start at their defaults.
 */
#include "core/g.h"

G g;
