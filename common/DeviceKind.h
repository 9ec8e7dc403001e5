#pragma once

#include <QString>

#include <array>
#include <optional>

// The kind of animals a KX device is made for. The value is the kind code the database stores
// (IDDEV of KRVDEVICES, OBIEKTY and IMPORTY) and the device's identification decodes. The program
// has a button, a banner and a wide picture for the three named kinds; a device may report another
// code, which is kept as it is (DeviceKinds::fromCode) and shown with none of them.
enum class DeviceKind : int { CowsAndHorses = 5, SheepAndGoats = 6, Pigs = 7 };

namespace DeviceKinds {

// The named kinds, in the order of their buttons from the top.
const std::array<DeviceKind, 3> &shown();

// The stored code, and the kind of a stored or decoded code (any code is kept).
int code(DeviceKind kind);
DeviceKind fromCode(int code);

// The letter that names the kind's pictures and buttons ('C' in "imgEN_C", "JvBitB_C", "ImgCC");
// nothing for a kind the program does not show.
std::optional<char> letter(DeviceKind kind);
// The English name of a named kind ("Cows and horses"), the hint of its buttons; empty otherwise.
QString englishName(DeviceKind kind);

} // namespace DeviceKinds
