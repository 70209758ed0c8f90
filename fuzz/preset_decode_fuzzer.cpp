// Fuzz target: any bytes as a single-program image and as a bank image,
// decoded into a real effect instance. Besides the sanitizers' checks:
// every stored name ends inside its field, and a bank encoded after the
// decode decodes back to itself.
#include <cstring>
#include <vector>

#include "engine/preset_codec.h"
#include "fuzz/fuzz_host.h"

namespace {

void requireTerminatedNames(MxAudio& effect) {
    for (int p = 0; p < kProgramCount; ++p)
        if (!std::memchr(effect.program(p).name.text().chars, 0, kProgramNameSize))
            __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<MxAudio> effect = makeFuzzEffect();
    // Decoding depends on nothing else of the earlier inputs.
    effect->setProgram(0);

    decodeProgram(effect->engine(), data, size);
    requireTerminatedNames(*effect);
    decodeBank(effect->engine(), data, size);
    requireTerminatedNames(*effect);

    std::vector<uint8_t> first(kBankFileSize), second(kBankFileSize);
    encodeBank(effect->engine(), first);
    if (!decodeBank(effect->engine(), first.data(), first.size())) __builtin_trap();
    encodeBank(effect->engine(), second);
    if (first != second) __builtin_trap();
    return 0;
}
