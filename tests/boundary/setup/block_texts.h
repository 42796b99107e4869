#pragma once
// Card-file texts of the boundary sub-blocks, for the card reader's tests.

#include <string>

namespace xur::test {

inline std::string wse_block(const std::string& body) { return "WSE_BEGIN\n" + body + "WSE_END\n"; }
inline std::string vel_block(const std::string& body) { return "VEL_BEGIN\n" + body + "VEL_END\n"; }
inline std::string parent_block(const std::string& body) { return "PARENT_BEGIN\n" + body + "PARENT_END\n"; }

}  // namespace xur::test
