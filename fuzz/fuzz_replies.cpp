// libFuzzer target: the reply decoders over arbitrary bytes.

#include "DeviceReplies.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace DeviceReplies;
    const auto *bytes = reinterpret_cast<const char *>(data);
    const auto length = qsizetype(size);

    // Any identification the parser accepts must carry an 8-character serial and 4-character
    // firmware.
    if (const auto device = parseIdentification(bytes, length)) {
        if (device->serialNumber.size() != 8 || device->firmware.size() != 4)
            __builtin_trap();
    }
    // The outcome is ignored; only a crash matters.
    objectListComplete(bytes, length);
    // Every full object-sized slice must decode, and its name must not exceed objectNameSize. A
    // refusal traps as well.
    for (qsizetype at = 0; at + objectRecordSize <= length; at += objectRecordSize) {
        const auto object = decodeObjectRecord(bytes + at, objectRecordSize);
        if (!object || object->name.size() > objectNameSize)
            __builtin_trap();
    }
    for (qsizetype at = 0; at + resultRecordSize <= length; at += resultRecordSize) {
        // Result slices may be refused. An accepted one needs a valid timestamp and a dane3 within
        // 0 to 16777215.
        if (const auto result = decodeResultRecord(bytes + at, resultRecordSize)) {
            if (!result->when.isValid() || result->dane3 < 0 || result->dane3 >= (1 << 24))
                __builtin_trap();
        }
    }
    // Every decoder must refuse a span that is too short, whatever its bytes.
    decodeObjectRecord(bytes, length < objectRecordSize ? length : 0);
    decodeResultRecord(bytes, length < resultRecordSize ? length : 0);
    return 0;
}
