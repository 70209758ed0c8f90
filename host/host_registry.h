// Which PluginHost a call to the shared host callback belongs to. Plug-ins
// pass their own AEffect* with every call; during the entry, before the
// record exists or is known to the host, calls arrive with a null or a not
// yet registered pointer and belong to the host that is loading on this
// thread.
#pragma once

#include "formats/vst2/interface/aeffect.h"

class PluginHost;

void registerEffect(AEffect* effect, PluginHost* host);
void unregisterEffect(AEffect* effect);

// The host that owns effect; for a null or unknown effect, the host loading
// on the calling thread, if any; otherwise null.
PluginHost* findHostFor(AEffect* effect);

// Marks host as the one whose entry runs on this thread, for the lifetime
// of the object.
class LoadingScope {
public:
    explicit LoadingScope(PluginHost* host);
    ~LoadingScope();
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    PluginHost* previous;
};

// Calls no host could be found for (counted, not kept).
long unattributedHostCalls();
void countUnattributedHostCall();
