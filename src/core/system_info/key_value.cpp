#include "core/system_info/key_value.h"

#include <algorithm>
#include <array>

namespace kelvarin {
namespace {

// Closes an opened key on every way out, a thrown failure included.
class OpenKey {
public:
    OpenKey(Registry& registry, RegKey key) : registry_(registry), key_(key) {}
    ~OpenKey() { registry_.RegCloseKey(key_); }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    RegKey handle() const { return key_; }

private:
    Registry& registry_;
    RegKey key_;
};

// "&h" and the number's hexadecimal digits, most significant first, no
// leading zeros.
std::string HexText(std::uint32_t number)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[number % 16]);
        number /= 16;
    } while (number != 0);
    return "&h" + digits;
}

} // namespace

bool GetKeyValue(Registry& registry, RegKey keyRoot, const std::string& keyName, const std::string& subKeyRef,
                 std::string& keyVal)
{
    RegKey handle = 0;
    if (registry.RegOpenKeyExA(keyRoot, keyName.c_str(), 0, kKeyValueAccessMask, &handle) != kErrorSuccess) {
        keyVal.clear();
        return false;
    }
    const OpenKey key(registry, handle);

    std::array<std::uint8_t, kKeyValueBufferSize> buffer{};
    std::uint32_t size = kKeyValueBufferSize;
    std::uint32_t type = 0;
    if (registry.RegQueryValueExA(key.handle(), subKeyRef.c_str(), &type, buffer.data(), &size)
        != kErrorSuccess) {
        keyVal.clear();
        return false;
    }

    // The size given back is not trusted: the text ends at the first zero
    // byte of the zeroed buffer.
    const auto end = std::find(buffer.begin(), buffer.end(), std::uint8_t{0});
    if (end == buffer.end())
        throw RegistryValueError("The registry value \"" + subKeyRef + "\" has no terminating zero byte");

    if (type == kRegSz) {
        keyVal.assign(buffer.begin(), end);
    } else if (type == kRegDword) {
        const std::uint32_t number = std::uint32_t{buffer[0]} | std::uint32_t{buffer[1]} << 8
            | std::uint32_t{buffer[2]} << 16 | std::uint32_t{buffer[3]} << 24;
        keyVal = HexText(number);
    }
    return true;
}

} // namespace kelvarin
