/*
 * Has MojoShader assemble shader text and copies the resulting tokens out of the library's memory.
 * The token overload does the work; the byte overload calls it once, reads the version token, and
 * for a vertex shader calls it again with a symbol for the whole constant range. Both clear their
 * output vector first, so a failed call leaves it empty.
 */
#include "platform/gfx/shader_assembler.h"

#include <mojoshader/mojoshader.h>

#include <cstring>

namespace platform::gfx {

bool AssembleShader(std::string_view source, std::vector<uint32_t>& tokens, std::string* error,
                    std::span<const ShaderConstantArray> arrays) {
    tokens.clear();
    std::vector<MOJOSHADER_symbol> symbols;
    for (const ShaderConstantArray& array : arrays) {
        MOJOSHADER_symbol symbol{};
        symbol.name = array.name;
        symbol.register_set = MOJOSHADER_SYMREGSET_FLOAT4;
        symbol.register_index = array.first_register;
        symbol.register_count = array.count;
        symbol.info.parameter_class = MOJOSHADER_SYMCLASS_VECTOR;
        symbol.info.parameter_type = MOJOSHADER_SYMTYPE_FLOAT;
        symbol.info.rows = 1;
        symbol.info.columns = 4;
        symbol.info.elements = array.count;
        symbols.push_back(symbol);
    }
    const MOJOSHADER_parseData* data = MOJOSHADER_assemble(
        "shader", source.data(), static_cast<unsigned int>(source.size()), nullptr, 0,
        symbols.empty() ? nullptr : symbols.data(), static_cast<unsigned int>(symbols.size()), nullptr, 0,
        nullptr, nullptr, nullptr, nullptr, nullptr);
    if (data == nullptr) {
        if (error) *error = "out of memory";
        return false;
    }
    // The smallest valid result is a version and an end token, 8 bytes. The byte overload relies
    // on this when it reads tokens[0].
    bool ok = data->error_count == 0 && data->output != nullptr && data->output_len >= 8 &&
              data->output_len % 4 == 0;
    if (ok) {
        tokens.resize(static_cast<size_t>(data->output_len) / 4);
        std::memcpy(tokens.data(), data->output, static_cast<size_t>(data->output_len));
    } else if (error) {
        if (data->error_count > 0 && data->errors != nullptr) {
            const MOJOSHADER_error& first = data->errors[0];
            *error = std::string(first.error ? first.error : "error") + " (line " +
                     std::to_string(first.error_position) + ")";
        } else {
            *error = "no bytecode";
        }
    }
    // Freed only now because both the tokens and the error text are copied from memory that data
    // owns.
    MOJOSHADER_freeParseData(data);
    return ok;
}

bool AssembleShader(std::string_view source, std::vector<uint8_t>& bytecode, std::string* error) {
    bytecode.clear();
    std::vector<uint32_t> tokens;
    if (!AssembleShader(source, tokens, error)) return false;
    // A high half of 0xFFFE marks a vertex shader, as in 0xFFFE0200 for vs_2_0. Pixel shaders
    // carry 0xFFFF and keep the first result.
    if ((tokens[0] >> 16) == 0xFFFEu) {
        static constexpr ShaderConstantArray kWholeFile[] = {{"c", 0, 256}};
        if (!AssembleShader(source, tokens, error, kWholeFile)) return false;
    }
    bytecode.resize(tokens.size() * 4);
    std::memcpy(bytecode.data(), tokens.data(), bytecode.size());
    return true;
}

}  // namespace platform::gfx
