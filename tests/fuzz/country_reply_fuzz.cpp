// The country lookup's reply comes from the network: whatever it holds, reading it never crashes.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "menus/response_data_ip_api.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        bivo::ResponseDataIpApi::BuildFromJson(body);
    } catch (const std::exception&) {
    }
    return 0;
}
