#include "substitute_host/fakes.h"

namespace substitute {

void LayOutMissionOrderFakes() {}

}  // namespace substitute
