#include "flow/FlowSupport.h"

namespace hftest {
HF_REGISTER_COMPONENT(TestTask)
}  // namespace hftest
