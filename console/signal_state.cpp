#include "console/signal_state.h"

namespace console {

constinit SignalState signal_state;

}  // namespace console
