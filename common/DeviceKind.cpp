/*
 * Maps each named device kind to its letter and English name through one table. A kind outside it
 * gets no letter and an empty name, while code and fromCode convert without any check.
 */
#include "DeviceKind.h"

namespace {

struct KindRow {
    DeviceKind kind;
    char letter;
    const char *englishName;
};

const KindRow table[] = {
    {DeviceKind::CowsAndHorses, 'C', "Cows and horses"},
    {DeviceKind::SheepAndGoats, 'S', "Sheep and goats"},
    {DeviceKind::Pigs, 'P', "Pigs"},
};

const KindRow *row(DeviceKind kind) {
    for (const KindRow &r : table) {
        if (r.kind == kind)
            return &r;
    }
    // A kind made by fromCode from an unlisted code, such as 9, ends here.
    return nullptr;
}

} // namespace

namespace DeviceKinds {

const std::array<DeviceKind, 3> &shown() {
    static const std::array<DeviceKind, 3> kinds = {DeviceKind::CowsAndHorses, DeviceKind::SheepAndGoats,
                                                    DeviceKind::Pigs};
    return kinds;
}

int code(DeviceKind kind) {
    return static_cast<int>(kind);
}

// Any int becomes a DeviceKind, named or not, since the enum's underlying type is int.
DeviceKind fromCode(int code) {
    return static_cast<DeviceKind>(code);
}

std::optional<char> letter(DeviceKind kind) {
    const KindRow *r = row(kind);
    return r ? std::optional<char>(r->letter) : std::nullopt;
}

QString englishName(DeviceKind kind) {
    const KindRow *r = row(kind);
    return r ? QString::fromLatin1(r->englishName) : QString();
}

} // namespace DeviceKinds
