// The module's factory: one class, the Vornak effect (component and its own
// controller), described by the facts in vst3_facts.h.
#pragma once

#include "formats/vst3/interface/vst3_base.h"

// The class id as the factory reports it on this platform.
vst3::Uid vornakClassId();
// The factory (a static object; its reference count is ignored).
vst3::IPluginFactory3* vornakFactory();
