#include "platform/gfx/shader_assembler.h"

#include <mojoshader/mojoshader.h>

#include <cstring>

namespace platform::gfx {
namespace {

constexpr unsigned kVertexFloatRegisters = 256;

const MOJOSHADER_parseData* Assemble(std::string_view source, const MOJOSHADER_symbol* symbols,
                                     unsigned symbol_count) {
    return MOJOSHADER_assemble("shader", source.data(), static_cast<unsigned>(source.size()), nullptr, 0,
                               symbols, symbol_count, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                               nullptr);
}

bool Finish(const MOJOSHADER_parseData* data, std::vector<uint8_t>& bytecode, std::string* error) {
    bool ok = data->error_count == 0 && data->output != nullptr && data->output_len > 0;
    if (ok) {
        bytecode.assign(reinterpret_cast<const uint8_t*>(data->output),
                        reinterpret_cast<const uint8_t*>(data->output) + data->output_len);
    } else if (error) {
        error->clear();
        for (int i = 0; i < data->error_count; ++i) {
            if (!error->empty()) *error += '\n';
            *error += "line " + std::to_string(data->errors[i].error_position) + ": " +
                      (data->errors[i].error ? data->errors[i].error : "error");
        }
        if (error->empty()) *error = "no output";
    }
    MOJOSHADER_freeParseData(data);
    return ok;
}

}  // namespace

bool AssembleShader(std::string_view source, std::vector<uint8_t>& bytecode, std::string* error) {
    bytecode.clear();
    std::vector<uint8_t> plain;
    if (!Finish(Assemble(source, nullptr, 0), plain, error)) return false;
    uint32_t version = 0;
    std::memcpy(&version, plain.data(), sizeof version);
    if ((version >> 16) != 0xFFFEu) {
        bytecode = std::move(plain);
        return true;
    }
    MOJOSHADER_symbol registers{};
    registers.name = "c";
    registers.register_set = MOJOSHADER_SYMREGSET_FLOAT4;
    registers.register_index = 0;
    registers.register_count = kVertexFloatRegisters;
    registers.info.parameter_class = MOJOSHADER_SYMCLASS_VECTOR;
    registers.info.parameter_type = MOJOSHADER_SYMTYPE_FLOAT;
    registers.info.rows = 1;
    registers.info.columns = 4;
    registers.info.elements = kVertexFloatRegisters;
    return Finish(Assemble(source, &registers, 1), bytecode, error);
}

}  // namespace platform::gfx
