/*
 * Maps a COD symbol type number to its printable name by indexing a fixed table of
 * kSymbolTypeCount names. SymbolTypeName folds any index outside that range onto the table's last
 * entry, so callers always get a usable view for any int.
 */
#include "core/image/SymbolTypes.h"

#include <array>

namespace zepa {

namespace {

// clang-format off
constexpr std::array<const char*, kSymbolTypeCount> kTypeNames = {
    "a_reg", "x_reg", "c_short", "c_long", "c_ushort", "c_ulong", "c_pointer", "c_upointer", "table", "m_byte",
    "m_boolean", "m_index", "byte_array", "u_byte_array", "word_array", "u_word_array", "func_void_none",
    "func_void_byte", "funcVoidTwobyte", "func_void_long", "func_void_undef", "func_int_none", "func_int_byte",
    "func_int_twobyt", "func_int_long", "func_int_undef", "func_long_none", "func_long_byte",
    "funcLongTwobyte", "func_long_long", "func_long_undef", "pfun_void_none", "pfun_void_byte",
    "pfunVoidTwobyte", "pfun_void_long", "pfun_void_undef", "pfun_int_none", "pfun_int_byte", "pfunIntTwobyte",
    "pfun_int_long", "pfun_int_undef", "pfun_long_none", "pfun_long_byte", "pfun_long_twoby", "pfun_long_long",
    "pfun_long_undef", "address", "constant", "bad_und", "br_und", "upper_und", "byte_und", "add_und",
    "m_keyword", "add_mi_und", "vector", "port_w", "port_r", "port_rw", "port_rmw", "endif", "exundef",
    "macro_t", "macro_s", "macro_a", "macro_c", "c_keyword", "void", "c_enum", "c_typedef1", "c_utypedef1",
    "c_typedef2", "c_utypedef2", "cp_typedef1", "cp_utypedef1", "cp_typedef2", "cp_utypedef2", "c_struct",
    "i_struct", "l_const", "s_short", "s_ushort", "s_long", "s_ulong", "sa_short", "sa_ushort", "sa_long",
    "sa_ulong", "sp_short", "sp_ushort", "sp_long", "sp_ulong", "FixedPointer", "PointerFunction", "cc_reg",
    "PtrF_void_none", "PtrF_void_byte", "PtrF_void_twobyt", "PtrF_void_long", "PtrF_void_undef",
    "PtrF_int_none", "PtrF_int_byte", "PtrF_int_twobyte", "PtrF_int_long", "PtrF_int_undef", "PtrF_long_none",
    "PtrF_long_byte", "PtrF_long_twobyte", "PtrF_long_long ", "PtrF_long_undef", "PfAR_void_none",
    "PfAR_void_byte", "PfAR_void_twobyte", "PfAR_void_long", "PfAR_void_undef", "PfAR_int_none",
    "PfAR_int_byte", "PfAR_int_twobyte", "PfAR_int_long", "PfAR_int_undef", "PfAR_long_none", "PfAR_long_byte",
    "PfAR_long_twobyte", "PfAR_long_long", "PfAR_long_undef", "FWDlit", "Pfunc", "mgoto", "mcgoto", "mcgoto2",
    "mcgoto3", "mcgoto4", "mcgoto74", "mcgoto17", "mccall17", "mcall", "mc_call", "res_word", "local",
    "unknown",
};
// clang-format on

}  // namespace

// The returned view points into static string literals, so it stays valid for the whole program
// and needs no copy.
std::string_view SymbolTypeName(int type)
{
    // Both negative values and values at or above kSymbolTypeCount fall back to the last entry, so
    // the table lookup can never be reached with an index outside the array.
    if (type < 0 || type >= kSymbolTypeCount)
        return kTypeNames[kSymbolTypeCount - 1];
    return kTypeNames[type];
}

}  // namespace zepa
