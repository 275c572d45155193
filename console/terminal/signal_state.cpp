#include "console/terminal/signal_state.h"

namespace console {

constinit SignalState signal_state;
constinit OutputBytes output_bytes{};

}  // namespace console
