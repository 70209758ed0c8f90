// The plug-in's extension records, found by id.
#pragma once

namespace clapface {

// The record for extension id, or null for one the plug-in lacks.
const void* extensionRecord(const char* id);

}  // namespace clapface
