// The check every compiled shader passes before anything interprets it. Shader files come from
// the program folder, and the translator behind the device trusts what it parses: a register
// number or declaration out of range gives it entries it never fills. So the bytecode is walked
// token by token first: the version token (vs_1_1, vs_2_0, ps_1_1 to ps_1_4, ps_2_0, what the
// device offers), every instruction's opcode and operand count as its shader model has them,
// each register's type and number as that model allows them, declarations, comments (a constant
// table's offsets stay within its comment), and the end token within the bytes given.
#pragma once

#include <cstddef>
#include <string>

#include "platform/win/win_types.h"

namespace platform::gfx {

// The number of tokens from the version token up to and including the end token, or 0 when the
// bytecode is refused, with the reason in `error` (when given). Reads no token at or past
// `max_tokens`.
size_t CheckShaderBytecode(const DWORD* tokens, size_t max_tokens, bool pixel, std::string* error = nullptr);

}  // namespace platform::gfx
