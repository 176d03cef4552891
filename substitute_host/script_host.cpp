#include "substitute_host/fakes.h"

namespace substitute {

void LayOutScriptHost() {}

}  // namespace substitute
